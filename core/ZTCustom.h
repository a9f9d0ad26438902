#pragma once
// ZTCustom: the application's button styles: the primary button at the bottom of a sheet, the
// option button as wide as its title, the fixed-width order button, and the plain bar button of the
// goods and store pages. Each call makes a new button; titles are for the normal state.

#include <memory>
#include <string>

#include "kit/ui/Button.h"

namespace kelvora {

class ZTCustom {
public:
    // White title on the accent colour, rounded; the caller sets the title.
    static std::shared_ptr<kit::Button> buttonBottomWithRect(const kit::Rect& frame);
    // Bordered, as wide as the title at 12 points plus 50 design points, 54 design points high.
    static std::shared_ptr<kit::Button> buttonWithFontWidth(const std::string& title);
    // Bordered, 150 by 54 design points.
    static std::shared_ptr<kit::Button> buttonWithFixedWidth(const std::string& title);
    // Unbordered, the title in the text font at 14 points and the given colour.
    static std::shared_ptr<kit::Button> barButton(const std::string& title, const kit::Color& color,
                                                  const kit::Rect& frame = {});

private:
    static std::shared_ptr<kit::Button> borderedButton(const std::string& title, const kit::Size& size);
};

}  // namespace kelvora
