/*
 * Keeps a grey, wrapping label over the text's frame while the text is empty: it takes the view's
 * font and is hidden by textDidChange once there is text.
 */
#include "kit/ui/PlaceholderTextView.h"

namespace kit {

void PlaceholderTextView::didCreate() {
    _placeholderLabel = make<Label>();
    _placeholderLabel->setNumberOfLines(0);
    _placeholderLabel->setLineBreakMode(LineBreakMode::WordWrap);
    _placeholderLabel->setTextColor(Color::lightGrayColor());
    TextView::didCreate();
    // The font is copied once TextView::didCreate has run; later fonts arrive through setFont.
    _placeholderLabel->setFont(font());
    addSubview(_placeholderLabel);
}

void PlaceholderTextView::setPlaceholder(std::string placeholder) {
    _placeholder = std::move(placeholder);
    _placeholderLabel->setText(_placeholder);
    setNeedsLayout();
}

void PlaceholderTextView::setFont(const Font& font) {
    TextView::setFont(font);
    if (_placeholderLabel) _placeholderLabel->setFont(font);
}

void PlaceholderTextView::textDidChange() {
    // The placeholder's visibility changes only here, on text changes.
    if (_placeholderLabel) _placeholderLabel->setHidden(!text().empty());
}

void PlaceholderTextView::layoutSubviews() {
    TextView::layoutSubviews();
    Rect area = textFrame();
    // The height is fitted to the placeholder wrapped at the text area's width, so a long
    // placeholder takes several lines.
    Size fit = _placeholderLabel->sizeThatFits({area.width(), 0});
    _placeholderLabel->setFrame({area.x(), area.y(), area.width(), fit.height});
}

}  // namespace kit
