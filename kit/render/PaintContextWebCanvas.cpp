/*
 * Adapts the WebCanvas drawing calls onto a PaintContext. Shapes and images are forwarded as they
 * are, and each plain text becomes a one-line attributed text in its font.
 */
#include "kit/render/PaintContextWebCanvas.h"

namespace kit {

void PaintContextWebCanvas::fillRect(const Rect& rect, const Color& color, double radius) {
    _context.fillRect(rect, color, radius);
}

void PaintContextWebCanvas::fillOval(const Rect& rect, const Color& color) { _context.fillOval(rect, color); }

void PaintContextWebCanvas::drawImage(const Image& image, const Rect& rect) { _context.drawImage(image, rect); }

void PaintContextWebCanvas::drawText(const std::string& text, const Font& font, const Color& color, Point origin) {
    TextBox box;
    box.font = font;
    box.maxLines = 1;
    _context.drawText(AttributedString(text, font), box, origin, color);
}

void PaintContextWebCanvas::strokeLine(Point from, Point to, const Color& color, double width) {
    _context.strokeLine(from, to, color, width);
}

// Saving before the clip lets the matching popClip's restore remove exactly this clip, so every
// push must be paired with a pop.
void PaintContextWebCanvas::pushClip(const Rect& rect, double radius) {
    _context.save();
    _context.clip(rect, radius);
}

void PaintContextWebCanvas::popClip() { _context.restore(); }

}  // namespace kit
