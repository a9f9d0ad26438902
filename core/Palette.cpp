/*
 * Hands out the fixed colours and the text font by value. It also builds the common label and the
 * hairline view from them, so the screens share one look.
 */
#include "core/Palette.h"

#include "kit/ui/Label.h"
#include "kit/ui/Make.h"

namespace kelvora {

namespace {
constexpr const char* kTextFont = "STHeitiSC-Light";
}  // namespace

kit::Color Palette::accent() { return kit::Color::fromRGB(239, 72, 36); }
kit::Color Palette::grey02() { return kit::Color::fromRGB(51, 51, 51); }
kit::Color Palette::grey04() { return kit::Color::fromRGB(102, 102, 102); }
kit::Color Palette::grey05() { return kit::Color::fromRGB(128, 128, 128); }
kit::Color Palette::grey06() { return kit::Color::fromRGB(153, 153, 153); }
kit::Color Palette::hairline() { return kit::Color::fromRGB(221, 221, 221); }

kit::Color Palette::background() { return kit::Color::fromRGB(242, 242, 242); }

// Every font from this class uses the single name kTextFont, so changing it changes every label
// built by label().
kit::Font Palette::font(double size) { return kit::Font::named(kTextFont, size); }

// The label is given only a font and a text colour; its text, frame and alignment are left to the
// caller.
std::shared_ptr<kit::Label> Palette::label(double size, const kit::Color& color) {
    auto made = kit::make<kit::Label>();
    made->setFont(font(size));
    made->setTextColor(color);
    return made;
}

// With the default empty frame, the caller must give the view a size before the rule can show.
std::shared_ptr<kit::View> Palette::hairlineView(const kit::Rect& frame) {
    auto line = kit::make<kit::View>(frame);
    line->setBackgroundColor(hairline());
    return line;
}

}  // namespace kelvora
