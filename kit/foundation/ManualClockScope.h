#pragma once
// kit::ManualClockScope: for tests. Resets the main loop and runs it on a manual clock for the
// scope's life; on leaving, resets the loop again (posts, timers and observers dropped, real clock back).

#include "kit/foundation/RunLoop.h"

namespace kit {

class ManualClockScope {
public:
    explicit ManualClockScope(double start = 1000.0);
    ~ManualClockScope();
    ManualClockScope(const ManualClockScope&) = delete;
    ManualClockScope& operator=(const ManualClockScope&) = delete;

    ManualClock& clock() { return _clock; }
    double now() const { return _clock.now(); }
    // Advances the clock, firing due timers and running posted work (RunLoop::advance).
    void advance(double seconds);

private:
    ManualClock _clock;
};

}  // namespace kit
