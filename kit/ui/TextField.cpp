/*
 * Implements a one-line text field as a Control whose visible content is two labels, one for the
 * text and one for the placeholder, plus a clear button and optional side views. Every change of
 * text, placeholder, secure flag, view mode or editing state runs refreshLabels, which sets texts
 * and visibility and asks for layout; layoutSubviews then takes room from both edges for the side
 * views and button. Keyboard edits go through replace, which asks the delegate before swapping a
 * UTF-16 range, then textChanged sends EditingChanged and posts a notification. Becoming and
 * resigning first responder flip _editing, which drives the WhileEditing and UnlessEditing modes.
 */
#include "kit/ui/TextField.h"

#include <algorithm>

#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/Utf16.h"

namespace kit {
namespace {

constexpr double kClearButtonSide = 19;
constexpr double kClearButtonMargin = 5;
const std::string kSecureDot = "\xE2\x80\xA2";  // U+2022

// Built once, on the first call, and reused by every field.
Image clearButtonImage() {
    static const Image image = Image::withColor(Color::fromRGB(199, 199, 205), {kClearButtonSide, kClearButtonSide}, 2)
                                   .circleClipped();
    return image;
}

}  // namespace

TextField::TextField(Rect frame) : Control(frame) {}

void TextField::didCreate() {
    _placeholderLabel = make<Label>();
    _placeholderLabel->setTextColor(Color::fromRGB(199, 199, 205));
    _placeholderLabel->setLineBreakMode(LineBreakMode::TruncateTail);
    _textLabel = make<Label>();
    _textLabel->setLineBreakMode(LineBreakMode::TruncateHead);  // the end being typed stays visible
    _clearButton = make<Button>();
    _clearButton->setImage(clearButtonImage());
    _clearButton->setAccessibilityLabel("Clear text");
    // The action holds the field weakly, so the field and its button do not keep each other alive;
    // once the field is gone a tap does nothing.
    std::weak_ptr<View> weakSelf = weak_from_this();
    _clearButton->addAction([weakSelf](Control&) {
        if (auto self = std::static_pointer_cast<TextField>(weakSelf.lock())) self->clear();
    }, ControlEvent::TouchUpInside);
    addSubview(_placeholderLabel);
    addSubview(_textLabel);
    addSubview(_clearButton);
    // The labels exist only from here on, so this first refresh applies any text or placeholder
    // set before didCreate, when refreshLabels returned early.
    refreshLabels();
}

void TextField::setText(std::string text) {
    _text = std::move(text);
    refreshLabels();
}

void TextField::setPlaceholder(std::string placeholder) {
    _placeholder = std::move(placeholder);
    refreshLabels();
}

// Both labels take the same font so the placeholder and the text fill the same box alike.
void TextField::setFont(const Font& font) {
    _textLabel->setFont(font);
    _placeholderLabel->setFont(font);
}

void TextField::setTextAlignment(TextAlignment alignment) {
    _textLabel->setTextAlignment(alignment);
    _placeholderLabel->setTextAlignment(alignment);
}

void TextField::setSecureTextEntry(bool secure) {
    _secure = secure;
    refreshLabels();
}

void TextField::setClearButtonMode(TextFieldViewMode mode) {
    _clearButtonMode = mode;
    refreshLabels();
}

// The old left view leaves the hierarchy before the new one joins; passing null only removes it.
void TextField::setLeftView(const std::shared_ptr<View>& view) {
    if (_leftView) _leftView->removeFromSuperview();
    _leftView = view;
    if (_leftView) addSubview(_leftView);
    refreshLabels();
}

void TextField::setLeftViewMode(TextFieldViewMode mode) {
    _leftViewMode = mode;
    refreshLabels();
}

void TextField::setRightView(const std::shared_ptr<View>& view) {
    if (_rightView) _rightView->removeFromSuperview();
    _rightView = view;
    if (_rightView) addSubview(_rightView);
    refreshLabels();
}

void TextField::setRightViewMode(TextFieldViewMode mode) {
    _rightViewMode = mode;
    refreshLabels();
}

// Never, and any value not listed, yields false.
bool TextField::showsFor(TextFieldViewMode mode) const {
    switch (mode) {
        case TextFieldViewMode::Always: return true;
        case TextFieldViewMode::WhileEditing: return _editing;
        case TextFieldViewMode::UnlessEditing: return !_editing;
        default: return false;
    }
}

// Secure text gets one dot per UTF-16 unit, not per byte: a five-letter word with one two-byte
// accented letter is 6 bytes but 5 units, so 5 dots.
std::string TextField::displayedText() const {
    if (_text.empty()) return _placeholder;
    if (!_secure) return _text;
    std::string dots;
    for (std::size_t i = 0, n = utf16::length(_text); i < n; ++i) dots += kSecureDot;
    return dots;
}

void TextField::refreshLabels() {
    if (!_textLabel) return;  // before didCreate
    // An empty text leaves this label blank, because the placeholder label shows instead and
    // displayedText would return the placeholder here.
    _textLabel->setText(_text.empty() ? "" : displayedText());
    _placeholderLabel->setText(_placeholder);
    _placeholderLabel->setHidden(!_text.empty());
    // The clear button needs both some text and a mode that matches the editing state.
    _clearButton->setHidden(_text.empty() || !showsFor(_clearButtonMode));
    if (_leftView) _leftView->setHidden(!showsFor(_leftViewMode));
    if (_rightView) _rightView->setHidden(!showsFor(_rightViewMode));
    setNeedsLayout();
}

// Room is taken from the edges inward: the left view at the left, the right view at the right,
// then the clear button just inside. Example: width 200, a shown right view 30 wide and the clear
// button give the right view x 170, the button x 170 − 5 − 19 = 146, and a text area from 0 to
// 146.
void TextField::layoutSubviews() {
    double left = 0, right = width();
    if (_leftView && !_leftView->isHidden()) {
        _leftView->setOrigin({0, (height() - _leftView->height()) / 2});
        left = _leftView->right();
    }
    if (_rightView && !_rightView->isHidden()) {
        _rightView->setOrigin({width() - _rightView->width(), (height() - _rightView->height()) / 2});
        right = _rightView->left();
    }
    if (!_clearButton->isHidden()) {
        double x = right - kClearButtonMargin - kClearButtonSide;
        _clearButton->setFrame({x, (height() - kClearButtonSide) / 2, kClearButtonSide, kClearButtonSide});
        right = x;
    }
    // If the side views and button overlap, the width is clamped to 0 rather than going negative.
    Rect textArea{left, 0, std::max(0.0, right - left), height()};
    _textLabel->setFrame(textArea);
    _placeholderLabel->setFrame(textArea);
}

bool TextField::canBecomeFirstResponder() const {
    return isEnabled();
}

bool TextField::canResignFirstResponder() const {
    auto delegate = _delegate.lock();
    // With no delegate the field always agrees to let go of focus; the delegate is asked with a
    // non-const field, hence the cast.
    return !delegate || delegate->textFieldShouldEndEditing(const_cast<TextField&>(*this));
}

// An already focused field answers true without asking again; a disabled one fails before the
// delegate is asked.
bool TextField::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    if (auto delegate = _delegate.lock(); delegate && !delegate->textFieldShouldBeginEditing(*this)) return false;
    return View::becomeFirstResponder();
}

void TextField::didBecomeFirstResponder() {
    // The strong reference keeps the field alive through delegate, action and notification
    // callbacks that could drop its other owners.
    auto keep = shared_from_this();
    _editing = true;
    // Clearing comes after _editing is set but before the delegate hears of the start, and goes
    // through clear(), so the delegate may still refuse it and EditingChanged fires.
    if (_clearsOnBeginEditing) clear();
    refreshLabels();
    if (auto delegate = _delegate.lock()) delegate->textFieldDidBeginEditing(*this);
    sendActions(ControlEvent::EditingDidBegin);
    NotificationCenter::defaultCenter().post(TextDidBeginEditingNotification, Value(keep));
}

void TextField::didResignFirstResponder() {
    auto keep = shared_from_this();
    _editing = false;
    refreshLabels();
    if (auto delegate = _delegate.lock()) delegate->textFieldDidEndEditing(*this);
    sendActions(ControlEvent::EditingDidEnd);
    NotificationCenter::defaultCenter().post(TextDidEndEditingNotification, Value(keep));
}

// Input is split at newlines: each non-empty piece is appended at the end of the text as its own
// replace, and each newline acts as the return key. Example: "ab\ncd" becomes replace "ab",
// pressReturn, replace "cd".
void TextField::insertText(const std::string& text) {
    auto keep = shared_from_this();
    std::size_t start = 0;
    // A trailing newline leaves start equal to the size, giving one last empty piece that is
    // skipped before the loop breaks.
    while (start <= text.size()) {
        std::size_t newline = text.find('\n', start);
        std::string piece = text.substr(start, newline == std::string::npos ? std::string::npos : newline - start);
        if (!piece.empty()) replace({utf16::length(_text), 0}, piece);
        if (newline == std::string::npos) break;
        pressReturn();
        start = newline + 1;
    }
}

void TextField::deleteBackward() {
    // Removes the last character whole, which may span two UTF-16 units; an empty text asks no
    // delegate and sends nothing.
    std::size_t units = utf16::lastCharacterLength(_text);
    if (units == 0) return;
    replace({utf16::length(_text) - units, units}, "");
}

bool TextField::replace(TextRange range, const std::string& replacement) {
    auto delegate = _delegate.lock();
    if (delegate && !delegate->textFieldShouldChangeCharacters(*this, range, replacement)) return false;
    // Offsets are UTF-16 units, as the delegate saw them; a refusal above leaves the text and
    // events untouched.
    _text = utf16::replace(_text, range.location, range.length, replacement);
    textChanged();
    return true;
}

void TextField::textChanged() {
    auto keep = shared_from_this();
    refreshLabels();
    sendActions(ControlEvent::EditingChanged);
    NotificationCenter::defaultCenter().post(TextDidChangeNotification, Value(keep));
}

// A one-line field has nothing to do with a line break: once the delegate agrees, return ends
// editing (unless the delegate or an action already moved the focus on).
void TextField::pressReturn() {
    auto keep = shared_from_this();
    auto delegate = _delegate.lock();
    // A refusing delegate keeps focus and no EditingDidEndOnExit is sent.
    if (delegate && !delegate->textFieldShouldReturn(*this)) return;
    sendActions(ControlEvent::EditingDidEndOnExit);
    if (isFirstResponder()) resignFirstResponder();
}

// An empty field neither asks the delegate nor sends EditingChanged.
void TextField::clear() {
    if (_text.empty()) return;
    if (auto delegate = _delegate.lock(); delegate && !delegate->textFieldShouldClear(*this)) return;
    _text.clear();
    textChanged();
}

void TextField::touchesEnded(const TouchPoint& touch) {
    auto keep = shared_from_this();
    // Inside-ness is taken before Control handles the touch end and runs its actions, so it
    // reflects the field as it stood when the finger lifted.
    bool inside = bounds().contains(touch.locationIn(this));
    Control::touchesEnded(touch);
    // A tap that ends outside, or on a disabled or already focused field, does not take focus.
    if (inside && isEnabled() && !isFirstResponder()) becomeFirstResponder();
}

}  // namespace kit
