/*
 * Tracks one drag from its touches. touchBegan fixes the start point and the first velocity
 * sample; touchMoved updates the current point, takes a new velocity sample once
 * VelocitySampleInterval has passed and advances the state; touchEnded closes the gesture as Ended
 * or Failed. The translation is the offset left by setTranslation plus the distance from the
 * start, so setTranslation moves the start to the current point.
 */
#include "kit/ui/PanGestureRecognizer.h"

namespace kit {

Point PanGestureRecognizer::translationInView(const View* view) const {
    (void)view;
    // Example: start (0,0), current (30,5) and offset (10,0) give (40,5).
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
    _lastTime = _sampleTime = touch.timestamp;
    _sampleLocation = touch.location;
}

void PanGestureRecognizer::touchMoved(const TouchPoint& touch) {
    double elapsed = touch.timestamp - _sampleTime;
    // A move that comes sooner only moves the point: the velocity keeps its last sample, and the
    // next sample measures from the older location.
    if (elapsed >= VelocitySampleInterval) {
        Point step = touch.location - _sampleLocation;
        _velocity = {step.x / elapsed, step.y / elapsed};
        _sampleTime = touch.timestamp;
        _sampleLocation = touch.location;
    }
    _lastTime = touch.timestamp;
    _current = touch.location;
    if (state() == State::Possible) {
        // Example: moves 6 and then 11 points from the start begin the pan only on the second
        // move; every later move reports Changed.
        if (_current.distanceTo(_start) >= Hysteresis) setState(State::Began);
    } else {
        setState(State::Changed);
    }
}

// A finger that rests before it lifts lifts without speed: no flick.
void PanGestureRecognizer::touchEnded(const TouchPoint& touch) {
    // A lift at a new point is first handled as a move, so the velocity and the Began check see
    // it.
    if (touch.location != _current) touchMoved(touch);
    else if (touch.timestamp - _lastTime > RestBeforeRelease) _velocity = {};
    if (state() == State::Began || state() == State::Changed) setState(State::Ended);
    else setState(State::Failed);
}

void PanGestureRecognizer::didReset() {
    _start = _current = _offset = _velocity = {};
}

}  // namespace kit
