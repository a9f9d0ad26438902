/*
 * Records where and when the touch began, then judges the displacement on each move and on lift
 * against the distance, duration and slope constants. A clear result sets Ended or Failed at once.
 * Otherwise a move keeps waiting.
 */
#include "kit/ui/SwipeGestureRecognizer.h"

#include <cmath>

namespace kit {

void SwipeGestureRecognizer::touchBegan(const TouchPoint& touch) {
    _start = touch.location;
    _startTime = touch.timestamp;
}

void SwipeGestureRecognizer::touchMoved(const TouchPoint& touch) {
    judge(touch, false);
}

void SwipeGestureRecognizer::touchEnded(const TouchPoint& touch) {
    judge(touch, true);
}

void SwipeGestureRecognizer::judge(const TouchPoint& touch, bool final) {
    if (touch.timestamp - _startTime > MaximumDuration) return setState(State::Failed);
    double dx = touch.location.x - _start.x;
    double dy = touch.location.y - _start.y;
    // Ties count as horizontal: dx 20, dy 20 is judged as Right.
    bool horizontal = std::abs(dx) >= std::abs(dy);
    double along = horizontal ? std::abs(dx) : std::abs(dy);
    double across = horizontal ? std::abs(dy) : std::abs(dx);
    SwipeDirection moved = horizontal ? (dx > 0 ? SwipeDirection::Right : SwipeDirection::Left)
                                      : (dy > 0 ? SwipeDirection::Down : SwipeDirection::Up);
    if (along >= MinimumDistance) {
        // _direction can be a mask of several directions built with operator|, so any one matching
        // bit allows the swipe.
        bool allowed = (unsigned(_direction) & unsigned(moved)) != 0;
        // Example: dx 40, dy 15 gives along 40 ≥ 30 and across 15 ≤ 40 × 0.5 = 20, so it is
        // straight; dy 25 would fail.
        bool straight = across <= along * MaximumSlope;
        return setState(allowed && straight ? State::Ended : State::Failed);
    }
    // A lift that never reached the minimum distance fails, while a short move just keeps waiting.
    if (final) setState(State::Failed);
}

}  // namespace kit
