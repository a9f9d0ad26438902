/*
 * A single shared screen whose bounds, application frame and scale are read from the current
 * device on every call.
 */
#include "kit/ui/Screen.h"

#include "kit/ui/Device.h"

namespace kit {

Screen& Screen::main() {
    static Screen screen;
    return screen;
}

Rect Screen::bounds() const { return Device::current().screenBounds(); }
Rect Screen::applicationFrame() const { return Device::current().applicationFrame(); }
double Screen::scale() const { return Device::current().scale(); }

}  // namespace kit
