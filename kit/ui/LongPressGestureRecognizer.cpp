/*
 * Recognizes a held finger. touchBegan arms a run-loop timer that begins the gesture. Moving too
 * far while still Possible fails it, and later moves report Changed. Lifting ends it, or fails it
 * if the timer has not fired yet.
 */
#include "kit/ui/LongPressGestureRecognizer.h"

namespace kit {

void LongPressGestureRecognizer::touchBegan(const TouchPoint& touch) {
    _start = touch.location;
    std::weak_ptr<GestureRecognizer> weak = weak_from_this();
    // The timer holds the recognizer weakly and checks its state again, so a freed, failed or
    // lifted recognizer never begins.
    _pressTimer = RunLoop::main().after(_minimumPressDuration, [weak] {
        auto self = std::static_pointer_cast<LongPressGestureRecognizer>(weak.lock());
        if (self && self->state() == State::Possible && self->numberOfTouches() > 0) self->setState(State::Began);
    });
}

void LongPressGestureRecognizer::touchMoved(const TouchPoint& touch) {
    if (state() == State::Possible) {
        if (touch.location.distanceTo(_start) > _allowableMovement) {
            _pressTimer.invalidate();
            setState(State::Failed);
        }
        return;
    }
    setState(State::Changed);
}

void LongPressGestureRecognizer::touchEnded(const TouchPoint& touch) {
    (void)touch;
    _pressTimer.invalidate();
    setState(state() == State::Possible ? State::Failed : State::Ended);
}

void LongPressGestureRecognizer::touchCancelled(const TouchPoint& touch) {
    _pressTimer.invalidate();
    GestureRecognizer::touchCancelled(touch);
}

void LongPressGestureRecognizer::didReset() {
    _pressTimer.invalidate();
}

}  // namespace kit
