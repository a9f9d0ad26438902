/*
 * Draws a label's text in its text rect, in the colour textColorOf picks; nothing is drawn when
 * the text is empty.
 */
#include "kit/render/LabelPainter.h"

namespace kit {

Color LabelPainter::textColorOf(const Label& label) {
    if (label.isHighlighted() && !label.highlightedTextColor().isClear()) return label.highlightedTextColor();
    Color color = label.textColor();
    // Disabling fades only the alpha and keeps the hue: an alpha of 0.8 becomes 0.36.
    return label.isEnabled() ? color : color.withAlpha(color.alpha * 0.45);
}

void LabelPainter::paint(PaintContext& context, const Label& label) {
    AttributedString text = label.textForDrawing();
    if (text.empty()) return;
    Rect area = label.textRect();
    context.drawText(text, label.textBox(), area.origin, textColorOf(label), area);
}

}  // namespace kit
