/*
 * Resets the main loop before installing the manual clock, because a reset brings back the real
 * clock; the destructor resets it again.
 */
#include "kit/foundation/ManualClockScope.h"

namespace kit {

ManualClockScope::ManualClockScope(double start) {
    _clock.set(start);
    RunLoop::main().reset();
    RunLoop::main().setClock(&_clock);
}

ManualClockScope::~ManualClockScope() {
    RunLoop::main().reset();
}

void ManualClockScope::advance(double seconds) {
    RunLoop::main().advance(seconds);
}

}  // namespace kit
