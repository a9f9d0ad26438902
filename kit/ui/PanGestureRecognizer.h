#pragma once
// kit::PanGestureRecognizer: a finger dragging. Begins once the finger has moved a few points,
// changes with every move, ends when it lifts. Translation and velocity are in the coordinates of
// the view asked about (views here have no scaling, so they agree with the window's).

#include "kit/ui/GestureRecognizer.h"

namespace kit {

class PanGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;

    Point translationInView(const View* view) const;
    void setTranslation(Point translation, const View* view);
    // Points per second, from the latest moves.
    Point velocityInView(const View* view) const;

    static constexpr double Hysteresis = 10;  // points before the pan begins
    static constexpr double RestBeforeRelease = 0.1;  // seconds still before lifting that end a flick
    // Moves that come closer together than this (a window's events handled in one batch) are
    // measured together, so that their speed is not the distance over no time at all.
    static constexpr double VelocitySampleInterval = 0.008;

protected:
    void touchBegan(const TouchPoint& touch) override;
    void touchMoved(const TouchPoint& touch) override;
    void touchEnded(const TouchPoint& touch) override;
    void didReset() override;

private:
    Point _start;          // root point the translation is measured from
    Point _offset;         // what setTranslation asked the translation to be at _start
    Point _current;
    Point _velocity;
    double _lastTime = 0;     // of the latest move
    Point _sampleLocation;    // where the velocity was last measured from
    double _sampleTime = 0;
};

}  // namespace kit
