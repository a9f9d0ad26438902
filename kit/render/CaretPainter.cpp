/*
 * Places the caret after the label's last character, at the position pango reports for the end of
 * the laid-out text. With no text, the alignment alone places it.
 */
#include "kit/render/CaretPainter.h"

#include <pango/pangocairo.h>

#include <algorithm>

namespace kit {

Color CaretPainter::colorFor(const View& input) {
    Color tint = input.tintColor();
    return tint.isClear() ? Color{0, 122.0 / 255, 1, 1} : tint;
}

Rect CaretPainter::caretRect(PaintContext& context, const Label& label) {
    Rect frame = label.frame();
    AttributedString text = label.textForDrawing();
    double lineHeight = label.fontForDrawing().lineHeight();
    if (text.empty()) {
        double x = frame.x();
        // Example: with frame x 10, width 100 and centred text, x is 60 minus 1, so 59.
        if (label.textAlignment() == TextAlignment::Center) x = frame.midX() - width / 2;
        if (label.textAlignment() == TextAlignment::Right) x = frame.maxX() - width;
        // The caret is one line tall; it is centred vertically when the frame holds a line, and
        // otherwise sits at the top.
        double top = frame.height() >= lineHeight ? frame.midY() - lineHeight / 2 : frame.y();
        return {x, top, width, lineHeight};
    }
    auto layout = context.layout(text, label.textBox());
    std::string whole = text.string();
    PangoRectangle strong;
    // The index is the text's byte length, which is the end of the text, since pango counts cursor
    // positions in bytes.
    pango_layout_get_cursor_pos(layout->pangoLayout(), static_cast<int>(whole.size()), &strong, nullptr);
    Rect area = label.textRect();
    // Pango units are divided by PANGO_SCALE. The min keeps the caret within the text rect's
    // width, and the max below keeps it from starting left of the frame.
    double x = frame.x() + std::min(area.width() - width, static_cast<double>(strong.x) / PANGO_SCALE);
    double y = frame.y() + area.y() + static_cast<double>(strong.y) / PANGO_SCALE;
    double height = std::max(1.0, static_cast<double>(strong.height) / PANGO_SCALE);
    return {std::max(frame.x(), x), y, width, height};
}

void CaretPainter::paint(PaintContext& context, const Label& label, const Color& color) {
    context.fillRect(caretRect(context, label), color, width / 2);
}

}  // namespace kit
