#pragma once
// kit::SwipeGestureRecognizer: recognises a quick, mostly straight movement in one of the allowed
// directions (a discrete gesture: it goes straight to Ended).

#include "kit/ui/GestureRecognizer.h"

namespace kit {

enum class SwipeDirection : unsigned { Right = 1 << 0, Left = 1 << 1, Up = 1 << 2, Down = 1 << 3 };
constexpr SwipeDirection operator|(SwipeDirection a, SwipeDirection b) { return SwipeDirection(unsigned(a) | unsigned(b)); }

class SwipeGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;

    SwipeDirection direction() const { return _direction; }
    void setDirection(SwipeDirection direction) { _direction = direction; }

    static constexpr double MinimumDistance = 30;  // points along the direction
    static constexpr double MaximumDuration = 0.5; // seconds from touch down
    static constexpr double MaximumSlope = 0.5;    // sideways movement per point along the direction

protected:
    void touchBegan(const TouchPoint& touch) override;
    void touchMoved(const TouchPoint& touch) override;
    void touchEnded(const TouchPoint& touch) override;

private:
    // Recognises, fails or keeps waiting, from the movement so far.
    void judge(const TouchPoint& touch, bool final);

    SwipeDirection _direction = SwipeDirection::Right;
    Point _start;
    double _startTime = 0;
};

}  // namespace kit
