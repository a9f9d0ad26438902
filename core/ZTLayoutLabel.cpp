/*
 * Stores character and line spacing, asks for a redraw on each change, and textForDrawing adds
 * kerning or line spacing to the label's text only when the matching stored value is non-zero.
 */
#include "core/ZTLayoutLabel.h"

namespace kelvora {

void ZTLayoutLabel::setCharacterSpacing(double spacing) {
    _characterSpacing = spacing;
    setNeedsDisplay();
}

void ZTLayoutLabel::setLinesSpacing(std::int64_t spacing) {
    _linesSpacing = spacing;
    setNeedsDisplay();
}

kit::AttributedString ZTLayoutLabel::textForDrawing() const {
    kit::AttributedString drawn(text(), font());
    if (_characterSpacing != 0) drawn.addKern(letterSpacing, drawn.wholeRange());
    if (_linesSpacing != 0) drawn.setLineSpacing(lineSpacing);
    return drawn;
}

}  // namespace kelvora
