#include "kit/ui/PanGestureRecognizer.h"

namespace kit {

Point PanGestureRecognizer::translationInView(const View* view) const {
    (void)view;
    return _offset + (_current - _start);
}

void PanGestureRecognizer::setTranslation(Point translation, const View* view) {
    (void)view;
    _offset = translation;
    _start = _current;
}

Point PanGestureRecognizer::velocityInView(const View* view) const {
    (void)view;
    return _velocity;
}

void PanGestureRecognizer::touchBegan(const TouchPoint& touch) {
    _start = _current = touch.location;
    _offset = {};
    _velocity = {};
    _lastTime = touch.timestamp;
}

void PanGestureRecognizer::touchMoved(const TouchPoint& touch) {
    double elapsed = touch.timestamp - _lastTime;
    Point step = touch.location - _current;
    if (elapsed > 0) _velocity = {step.x / elapsed, step.y / elapsed};
    _lastTime = touch.timestamp;
    _current = touch.location;
    if (state() == State::Possible) {
        if (_current.distanceTo(_start) >= Hysteresis) setState(State::Began);
    } else {
        setState(State::Changed);
    }
}

// A finger that rests before it lifts lifts without speed: no flick.
void PanGestureRecognizer::touchEnded(const TouchPoint& touch) {
    if (touch.location != _current) touchMoved(touch);
    else if (touch.timestamp - _lastTime > RestBeforeRelease) _velocity = {};
    if (state() == State::Began || state() == State::Changed) setState(State::Ended);
    else setState(State::Failed);
}

void PanGestureRecognizer::didReset() {
    _start = _current = _offset = _velocity = {};
}

}  // namespace kit
