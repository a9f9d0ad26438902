#include "core/ZTCustom.h"

#include <limits>

#include "core/AppDelegate.h"
#include "core/Utility.h"
#include "kit/ui/Font.h"

namespace kelvora {

namespace {

constexpr const char* fontName = "STHeitiSC-Light";
constexpr double cornerRadius = 4;
constexpr double borderWidth = 0.5;
constexpr double optionFontSize = 12;

kit::Color accent() { return kit::Color::fromRGB(239, 72, 36); }
kit::Color grey(double level) { return kit::Color::fromRGB(level, level, level); }

}  // namespace

std::shared_ptr<kit::Button> ZTCustom::buttonBottomWithRect(const kit::Rect& frame) {
    auto button = kit::make<kit::Button>(frame);
    button->setTitleColor(kit::Color::whiteColor());
    button->setBackgroundColor(accent());
    button->setCornerRadius(cornerRadius);
    button->titleLabel()->setFont(kit::Font::named(fontName, 15));
    return button;
}

std::shared_ptr<kit::Button> ZTCustom::buttonWithFontWidth(const std::string& title) {
    const kit::Font font = kit::Font::named(fontName, optionFontSize);
    const double titleWidth = Utility::getTextString(&title, font, std::numeric_limits<float>::max()).width;
    auto button = borderedButton(title, {titleWidth + 50 * ratio(), 54 * ratio()});
    button->setTitleColor(grey(51));
    button->setTitleColor(kit::Color::whiteColor(), kit::ControlState::Selected);
    return button;
}

std::shared_ptr<kit::Button> ZTCustom::buttonWithFixedWidth(const std::string& title) {
    auto button = borderedButton(title, {150 * ratio(), 54 * ratio()});
    button->setTitleColor(grey(153));
    return button;
}

std::shared_ptr<kit::Button> ZTCustom::borderedButton(const std::string& title, const kit::Size& size) {
    auto button = kit::make<kit::Button>(kit::Rect{{0, 0}, size});
    button->setTitle(title);
    button->setBorderWidth(borderWidth);
    button->setBorderColor(grey(153));
    button->setCornerRadius(cornerRadius);
    button->titleLabel()->setFont(kit::Font::named(fontName, optionFontSize));
    return button;
}

}  // namespace kelvora
