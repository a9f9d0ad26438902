#pragma once
// TimerAddition: pauses and resumes a scheduled timer by moving its fire date, so that the timer
// keeps its interval and its block. Each call leaves an invalidated timer alone.

#include "kit/foundation/RunLoop.h"

namespace kelvora {

class TimerAddition {
public:
    // Parks the timer in the distant future.
    static void pauseTimer(kit::Timer& timer);
    // Fires at the loop's next turn.
    static void resumeTimer(kit::Timer& timer);
    static void resumeTimerAfterTimeInterval(kit::Timer& timer, double seconds);
};

}  // namespace kelvora
