/*
 * Pauses and resumes a timer only by moving its fire date against the main run loop's clock;
 * invalidated timers are skipped.
 */
#include "core/TimerAddition.h"

#include <limits>

namespace kelvora {

void TimerAddition::pauseTimer(kit::Timer& timer) {
    if (!timer.isValid()) return;
    timer.setFireDate(std::numeric_limits<double>::infinity());
}

void TimerAddition::resumeTimer(kit::Timer& timer) {
    resumeTimerAfterTimeInterval(timer, 0);
}

void TimerAddition::resumeTimerAfterTimeInterval(kit::Timer& timer, double seconds) {
    if (!timer.isValid()) return;
    timer.setFireDate(kit::RunLoop::main().now() + seconds);
}

}  // namespace kelvora
