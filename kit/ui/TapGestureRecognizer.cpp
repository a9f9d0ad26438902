/*
 * Counts taps toward numberOfTapsRequired: a touch that slides past AllowableMovement fails the
 * recogniser, a later tap starting beyond MaximumTapDistance from the first fails it, and a timer
 * fails it when no tap follows within MaximumTapInterval.
 */
#include "kit/ui/TapGestureRecognizer.h"

namespace kit {

bool TapGestureRecognizer::isAwaiting() const {
    return GestureRecognizer::isAwaiting() || (_taps > 0 && state() == State::Possible);
}

void TapGestureRecognizer::touchBegan(const TouchPoint& touch) {
    // Cancelling the deadline first stops the previous tap's timer from failing a tap already
    // under way.
    _nextTapDeadline.invalidate();
    if (_taps == 0) _firstTap = touch.location;
    else if (touch.location.distanceTo(_firstTap) > MaximumTapDistance) return setState(State::Failed);
    _tapStart = touch.location;
}

void TapGestureRecognizer::touchMoved(const TouchPoint& touch) {
    if (touch.location.distanceTo(_tapStart) > AllowableMovement) setState(State::Failed);
}

void TapGestureRecognizer::touchEnded(const TouchPoint& touch) {
    if (touch.location.distanceTo(_tapStart) > AllowableMovement) return setState(State::Failed);
    if (++_taps >= _tapsRequired) return setState(State::Ended);
    // The timer captures only a weak pointer and fails the recogniser only if it is still
    // Possible.
    std::weak_ptr<GestureRecognizer> weak = weak_from_this();
    _nextTapDeadline = RunLoop::main().after(MaximumTapInterval, [weak] {
        auto self = weak.lock();
        if (self && self->state() == State::Possible) self->fail();
    });
}

void TapGestureRecognizer::didReset() {
    _taps = 0;
    _nextTapDeadline.invalidate();
}

}  // namespace kit
