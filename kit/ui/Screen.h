#pragma once
// kit::Screen: the main screen, as the views see it. Its size and scale are the device's.

#include "kit/ui/Geometry.h"

namespace kit {

class Screen {
public:
    static Screen& main();

    Rect bounds() const;
    Rect applicationFrame() const;  // the bounds less the 20-point status bar
    double scale() const;
    double width() const { return bounds().width(); }
    double height() const { return bounds().height(); }

private:
    Screen() = default;
};

}  // namespace kit
