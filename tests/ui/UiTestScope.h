#pragma once
// A clean UI world for one test: the main loop on a manual clock, no animations, keyboard or
// observers left over from another test.

#include "kit/foundation/ManualClockScope.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/Animation.h"
#include "kit/ui/Keyboard.h"

namespace kit::testing {

class UiTestScope {
public:
    UiTestScope() { clean(); }
    ~UiTestScope() { clean(); }
    UiTestScope(const UiTestScope&) = delete;
    UiTestScope& operator=(const UiTestScope&) = delete;

    void advance(double seconds) { _clock.advance(seconds); }
    double now() const { return _clock.now(); }

private:
    static void clean() {
        Animation::reset();
        Keyboard::reset();
        NotificationCenter::defaultCenter().reset();
    }

    ManualClockScope _clock;
};

}  // namespace kit::testing
