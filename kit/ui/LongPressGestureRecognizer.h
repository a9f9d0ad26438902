#pragma once
// kit::LongPressGestureRecognizer: a finger held still for the minimum duration begins it; moves
// afterwards change it and lifting ends it. Wandering before that, or lifting early, fails it.

#include "kit/foundation/RunLoop.h"
#include "kit/ui/GestureRecognizer.h"

namespace kit {

class LongPressGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;

    double minimumPressDuration() const { return _minimumPressDuration; }
    void setMinimumPressDuration(double seconds) { _minimumPressDuration = seconds; }
    double allowableMovement() const { return _allowableMovement; }
    void setAllowableMovement(double points) { _allowableMovement = points; }

protected:
    void touchBegan(const TouchPoint& touch) override;
    void touchMoved(const TouchPoint& touch) override;
    void touchEnded(const TouchPoint& touch) override;
    void touchCancelled(const TouchPoint& touch) override;
    void didReset() override;

private:
    double _minimumPressDuration = 0.5;
    double _allowableMovement = 10;
    Point _start;
    Timer _pressTimer;
};

}  // namespace kit
