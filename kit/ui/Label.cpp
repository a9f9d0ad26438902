/*
 * Keeps the plain text and an optional attributed text in step: setText drops the attributed copy,
 * and setAttributedText also stores its plain string. Changes that can alter the text's size ask
 * the superview for layout and redraw. Measuring and drawing both build their box through boxFor.
 */
#include "kit/ui/Label.h"

#include <algorithm>
#include <cmath>

#include "kit/ui/TextMeasure.h"

namespace kit {
namespace {

constexpr double kShrinkStep = 0.5;  // points between the font sizes tried when shrinking

}  // namespace

Label::Label(Rect frame) : View(frame) {
    setUserInteractionEnabled(false);
}

void Label::setText(std::string text) {
    _text = std::move(text);
    _attributedText.reset();
    textChanged();
}

void Label::setAttributedText(AttributedString text) {
    _text = text.string();
    _attributedText = std::move(text);
    textChanged();
}

void Label::setFont(const Font& font) {
    _font = font;
    textChanged();
}

void Label::setTextAlignment(TextAlignment alignment) {
    _alignment = alignment;
    // Alignment does not change the size, so only a redraw is asked for.
    setNeedsDisplay();
}

void Label::setNumberOfLines(int lines) {
    _numberOfLines = std::max(0, lines);
    textChanged();
}

void Label::setLineBreakMode(LineBreakMode mode) {
    _lineBreakMode = mode;
    textChanged();
}

void Label::setAdjustsFontSizeToFitWidth(bool adjusts) {
    _adjustsFontSize = adjusts;
    textChanged();
}

void Label::setMinimumScaleFactor(double scale) {
    // NaN or infinity becomes 0, which turns shrinking off.
    _minimumScaleFactor = std::isfinite(scale) ? std::clamp(scale, 0.0, 1.0) : 0;
    textChanged();
}

void Label::textChanged() {
    if (superviewPointer()) superviewPointer()->setNeedsLayout();
    setNeedsDisplay();
}

AttributedString Label::plainOrAttributed() const {
    return _attributedText ? *_attributedText : AttributedString(_text);
}

TextBox Label::boxFor(double width, const Font& font) const {
    TextBox box;
    box.width = width;
    box.maxLines = _numberOfLines;
    box.lineBreakMode = _lineBreakMode;
    box.alignment = _alignment;
    box.font = font;
    return box;
}

Font Label::fontForDrawing() const {
    double available = bounds().width();
    bool mayShrink = _adjustsFontSize && _numberOfLines == 1 && _minimumScaleFactor > 0 && available > 0;
    if (!mayShrink || _text.empty()) return _font;
    double smallest = _font.pointSize() * _minimumScaleFactor;
    Font font = _font;
    AttributedString text = plainOrAttributed();
    // Steps down by 0.5 points while the unwrapped width (box width 0, as sizeThatFits uses for
    // one line) overflows and the next size stays at or above the floor. For example, 17pt at
    // scale 0.5 can go as low as 8.5.
    while (TextMeasure::size(text, boxFor(0, font)).width > available && font.pointSize() - kShrinkStep >= smallest) {
        font = font.withSize(font.pointSize() - kShrinkStep);
    }
    return font;
}

AttributedString Label::textForDrawing() const {
    return plainOrAttributed();
}

TextBox Label::textBox() const {
    return boxFor(bounds().width(), fontForDrawing());
}

Rect Label::textRect() const {
    Size text = TextMeasure::size(textForDrawing(), textBox());
    // Text taller than the label is cut to its height, and the spare height is split evenly: 20 of
    // 44 gives y 12.
    double height = std::min(text.height, bounds().height());
    return {0, (bounds().height() - height) / 2, bounds().width(), height};
}

Size Label::sizeThatFits(Size size) const {
    if (_text.empty()) return {};
    // One-line labels, and offers of zero or negative width, are measured unwrapped with the
    // unshrunk font.
    double width = _numberOfLines == 1 || size.width <= 0 ? 0 : size.width;
    Size text = TextMeasure::size(plainOrAttributed(), boxFor(width, _font));
    // Rounds up, so 20.3 by 17.9 becomes 21 by 18.
    return {std::ceil(text.width), std::ceil(text.height)};
}

}  // namespace kit
