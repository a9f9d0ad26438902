/*
 * Holds the text in _text and shows it through a word-wrapping label inside the container inset
 * and line padding. Changes from code go setText, then refreshText. Typed changes (insertText,
 * deleteBackward, a non-Done return) go through replace: the delegate's should-change question,
 * the new text, refreshText, then did-change and a notification. Focus changes ask the delegate
 * first, then report to it and post notifications. layoutSubviews sizes the label from textFrame
 * and sets the content size from it.
 */
#include "kit/ui/TextView.h"

#include <algorithm>
#include <cmath>

#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/Utf16.h"

namespace kit {

TextView::TextView(Rect frame) : ScrollView(frame) {}

void TextView::didCreate() {
    ScrollView::didCreate();
    // The label is made here, not in the constructor. refreshText therefore returns early until it
    // exists.
    _textLabel = make<Label>();
    _textLabel->setNumberOfLines(0);
    _textLabel->setLineBreakMode(LineBreakMode::WordWrap);
    _textLabel->setFont(Font::systemFont(12));
    addSubview(_textLabel);
}

void TextView::setText(std::string text) {
    _text = std::move(text);
    refreshText();
}

void TextView::setFont(const Font& font) {
    _textLabel->setFont(font);
    refreshText();
}

void TextView::setEditable(bool editable) {
    _editable = editable;
    // Turning editing off while this view has focus gives the focus up.
    if (!editable && isFirstResponder()) resignFirstResponder();
}

void TextView::setTextContainerInset(const EdgeInsets& inset) {
    _containerInset = inset;
    refreshText();
}

void TextView::setDelegate(const std::shared_ptr<TextViewDelegate>& delegate) {
    _textDelegate = delegate;
    ScrollView::setDelegate(delegate);
}

Rect TextView::textFrame() const {
    // For example, with bounds 320 wide and an inset whose left and right sum to 0, the width is
    // 320 − 0 − 2×5 = 310. It never goes below 0.
    double width = std::max(0.0, bounds().width() - _containerInset.horizontal() - 2 * LinePadding);
    // An empty text is 0 high without measuring. Otherwise the label is measured at the text's
    // width with a height of 0.
    double height = _text.empty() ? 0 : _textLabel->sizeThatFits({width, 0}).height;
    return {_containerInset.left + LinePadding, _containerInset.top, width, height};
}

void TextView::refreshText() {
    if (!_textLabel) return;
    _textLabel->setText(_text);
    textDidChange();
    setNeedsLayout();
}

void TextView::layoutSubviews() {
    ScrollView::layoutSubviews();
    Rect text = textFrame();
    _textLabel->setFrame(text);
    // Rounded up to whole points. For example, text 41.3 high with an inset whose top and bottom
    // sum to 16 gives 57.3, then 58.
    setContentSize({bounds().width(), std::ceil(text.height() + _containerInset.vertical())});
}

bool TextView::canBecomeFirstResponder() const {
    return _editable;
}

bool TextView::canResignFirstResponder() const {
    auto delegate = _textDelegate.lock();
    // With no delegate, or one already gone, the view may always resign.
    return !delegate || delegate->textViewShouldEndEditing(const_cast<TextView&>(*this));
}

bool TextView::becomeFirstResponder() {
    // When already first responder, the delegate is not asked again.
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    if (auto delegate = _textDelegate.lock(); delegate && !delegate->textViewShouldBeginEditing(*this)) return false;
    return View::becomeFirstResponder();
}

void TextView::didBecomeFirstResponder() {
    // The strong reference keeps the view alive while the delegate and the notification observers
    // run.
    auto keep = shared_from_this();
    _editing = true;
    if (auto delegate = _textDelegate.lock()) delegate->textViewDidBeginEditing(*this);
    NotificationCenter::defaultCenter().post(TextDidBeginEditingNotification, Value(keep));
}

void TextView::didResignFirstResponder() {
    auto keep = shared_from_this();
    _editing = false;
    if (auto delegate = _textDelegate.lock()) delegate->textViewDidEndEditing(*this);
    NotificationCenter::defaultCenter().post(TextDidEndEditingNotification, Value(keep));
}

void TextView::insertText(const std::string& text) {
    // Appends at the end: the location is the text's length in UTF-16 units. An empty string
    // changes nothing and asks nothing.
    if (!text.empty()) replace({utf16::length(_text), 0}, text);
}

void TextView::pressReturnKey() {
    // Any key type but Done inserts a line break through the usual delegate question.
    if (_returnKeyType != ReturnKeyType::Done) {
        insertText("\n");
        return;
    }
    auto keep = shared_from_this();
    auto delegate = _textDelegate.lock();
    TextRange end{utf16::length(_text), 0};
    // With Done, the delegate is still asked about a "\n" at the end. A no keeps editing, and a
    // yes ends editing without adding the break.
    if (delegate && !delegate->textViewShouldChangeText(*this, end, "\n")) return;
    if (isFirstResponder()) resignFirstResponder();
}

void TextView::deleteBackward() {
    // Removes the whole last character. A character outside the basic plane takes 2 UTF-16 units.
    // An empty text gives 0 units, and then nothing happens.
    std::size_t units = utf16::lastCharacterLength(_text);
    if (units > 0) replace({utf16::length(_text) - units, units}, "");
}

bool TextView::replace(TextRange range, const std::string& replacement) {
    auto keep = shared_from_this();
    auto delegate = _textDelegate.lock();
    // A refusal leaves the text as it was and sends no did-change.
    if (delegate && !delegate->textViewShouldChangeText(*this, range, replacement)) return false;
    _text = utf16::replace(_text, range.location, range.length, replacement);
    // The label is updated before the delegate hears did-change, so the delegate sees the new text
    // on screen.
    refreshText();
    if (delegate) delegate->textViewDidChange(*this);
    NotificationCenter::defaultCenter().post(TextDidChangeNotification, Value(keep));
    return true;
}

void TextView::touchesEnded(const TouchPoint& touch) {
    auto keep = shared_from_this();
    // The position is tested before the touch is passed to the base class. A touch that ends
    // outside the bounds does not start editing.
    bool inside = bounds().contains(touch.locationIn(this));
    ScrollView::touchesEnded(touch);
    if (inside && _editable && !isFirstResponder()) becomeFirstResponder();
}

}  // namespace kit
