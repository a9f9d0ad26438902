#pragma once
// Palette: the application's look in one place: the accent colour, the greys for body and secondary
// text, the hairline colour and the text font, and the plain label most screens build from them.
// Class operations only.

#include <memory>

#include "kit/ui/Color.h"
#include "kit/ui/Font.h"
#include "kit/ui/Geometry.h"

namespace kit {
class Label;
class View;
}  // namespace kit

namespace kelvora {

class Palette {
public:
    // Selected tabs and values, primary buttons, prices and limits: RGB (239, 72, 36).
    static kit::Color accent();
    // Body text: RGB (51, 51, 51).
    static kit::Color grey02();
    // Secondary text: RGB (102, 102, 102).
    static kit::Color grey04();
    // Secondary text of the media rows and the goods page: RGB (128, 128, 128).
    static kit::Color grey05();
    // Secondary text: RGB (153, 153, 153).
    static kit::Color grey06();
    // Hairlines and borders: RGB (221, 221, 221).
    static kit::Color hairline();
    // Behind white cards and rows: RGB (242, 242, 242).
    static kit::Color background();

    // The text font, "STHeitiSC-Light", at the given size.
    static kit::Font font(double size);
    // A label in the text font at the given size, with the given text colour.
    static std::shared_ptr<kit::Label> label(double size, const kit::Color& color);
    // A plain view in the hairline colour: a rule between rows and sections.
    static std::shared_ptr<kit::View> hairlineView(const kit::Rect& frame = {});
};

}  // namespace kelvora
