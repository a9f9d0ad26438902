/*
 * Button factories for the shared styles. Each call returns a new button; the two bordered option
 * styles share borderedButton for border, corner radius and font, then set their own size and
 * title colours.
 */
#include "core/ZTCustom.h"

#include <limits>

#include "core/AppDelegate.h"
#include "core/Palette.h"
#include "core/Utility.h"

namespace kelvora {

namespace {

constexpr double cornerRadius = 4;
constexpr double borderWidth = 0.5;
constexpr double optionFontSize = 12;

}  // namespace

std::shared_ptr<kit::Button> ZTCustom::buttonBottomWithRect(const kit::Rect& frame) {
    auto button = kit::make<kit::Button>(frame);
    button->setTitleColor(kit::Color::whiteColor());
    button->setBackgroundColor(Palette::accent());
    button->setCornerRadius(cornerRadius);
    button->titleLabel()->setFont(Palette::font(15));
    return button;
}

std::shared_ptr<kit::Button> ZTCustom::buttonWithFontWidth(const std::string& title) {
    const kit::Font font = Palette::font(optionFontSize);
    // Example: a title 36 points wide at 12 points gives a button width of 36 + 50 × ratio().
    const double titleWidth = Utility::getTextString(&title, font, std::numeric_limits<float>::max()).width;
    auto button = borderedButton(title, {titleWidth + 50 * ratio(), 54 * ratio()});
    button->setTitleColor(Palette::grey02());
    // Selected buttons show a white title; the normal title is grey02.
    button->setTitleColor(kit::Color::whiteColor(), kit::ControlState::Selected);
    return button;
}

std::shared_ptr<kit::Button> ZTCustom::buttonWithFixedWidth(const std::string& title) {
    auto button = borderedButton(title, {150 * ratio(), 54 * ratio()});
    // The normal title uses grey06, the same colour as the border that borderedButton sets.
    button->setTitleColor(Palette::grey06());
    return button;
}

std::shared_ptr<kit::Button> ZTCustom::barButton(const std::string& title, const kit::Color& color,
                                                 const kit::Rect& frame) {
    auto button = kit::make<kit::Button>(frame);
    button->setTitle(title);
    button->setTitleColor(color);
    button->titleLabel()->setFont(Palette::font(14));
    return button;
}

std::shared_ptr<kit::Button> ZTCustom::borderedButton(const std::string& title, const kit::Size& size) {
    auto button = kit::make<kit::Button>(kit::Rect{{0, 0}, size});
    button->setTitle(title);
    button->setBorderWidth(borderWidth);
    button->setBorderColor(Palette::grey06());
    button->setCornerRadius(cornerRadius);
    button->titleLabel()->setFont(Palette::font(optionFontSize));
    return button;
}

}  // namespace kelvora
