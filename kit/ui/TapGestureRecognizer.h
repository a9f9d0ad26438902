#pragma once
// kit::TapGestureRecognizer: recognises after the required number of taps, each a touch that
// does not wander; a tap that does not follow the last one soon and near enough fails it.

#include "kit/foundation/RunLoop.h"
#include "kit/ui/GestureRecognizer.h"

namespace kit {

class TapGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;

    int numberOfTapsRequired() const { return _tapsRequired; }
    void setNumberOfTapsRequired(int taps) { _tapsRequired = taps < 1 ? 1 : taps; }

    bool isAwaiting() const override;

    static constexpr double MaximumTapInterval = 0.35;  // seconds between one tap's end and the next
    static constexpr double AllowableMovement = 10;     // points a finger may slide within a tap
    static constexpr double MaximumTapDistance = 45;    // points between the taps of a multi-tap

protected:
    void touchBegan(const TouchPoint& touch) override;
    void touchMoved(const TouchPoint& touch) override;
    void touchEnded(const TouchPoint& touch) override;
    void didReset() override;

private:
    int _tapsRequired = 1;
    int _taps = 0;
    Point _tapStart;
    Point _firstTap;
    Timer _nextTapDeadline;
};

}  // namespace kit
