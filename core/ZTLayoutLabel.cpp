#include "core/ZTLayoutLabel.h"

namespace kelvora {

void ZTLayoutLabel::setText(std::string text) {
    kit::Label::setText(std::move(text));
    refreshDrawnText();
}

void ZTLayoutLabel::setFont(const kit::Font& font) {
    kit::Label::setFont(font);
    refreshDrawnText();
}

void ZTLayoutLabel::setCharacterSpacing(double spacing) {
    _characterSpacing = spacing;
    refreshDrawnText();
}

void ZTLayoutLabel::setLinesSpacing(std::int64_t spacing) {
    _linesSpacing = spacing;
    refreshDrawnText();
}

void ZTLayoutLabel::refreshDrawnText() {
    const std::string text = this->text();
    kit::AttributedString drawn(text, font());
    if (_characterSpacing != 0) drawn.addKern(letterSpacing, drawn.wholeRange());
    if (_linesSpacing != 0) drawn.setLineSpacing(lineSpacing);
    kit::Label::setAttributedText(std::move(drawn));
}

}  // namespace kelvora
