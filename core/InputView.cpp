/*
 * Builds the comment bar at the screen's foot and keeps its frame resting on the keyboard.
 * didCreate makes the subviews and registers the keyboard observers once. Keyboard notifications
 * change _keyboardOriginY, and text edits change _contentViewHeight; both then go through
 * changeTextViewRect, which animates the frame and reports the new top edge to the delegate.
 * Sending hands the text to the delegate, then resets the text view to the placeholder at one
 * line's height.
 */
#include "core/InputView.h"

#include <algorithm>

#include "kit/ui/Keyboard.h"
#include "kit/ui/Screen.h"

namespace kelvora {

InputView::InputView(kit::Rect) : kit::View() {}

InputView::~InputView() {
    // Removes the keyboard observers that observeKeyboard registered with this view as their
    // owner.
    kit::NotificationCenter::defaultCenter().removeObserver(static_cast<const kit::View*>(this));
}

void InputView::didCreate() {
    kit::Rect screen = kit::Screen::main().bounds();
    // Places the bar at the foot of the screen: on a 667-point-tall screen it starts at y 618 and
    // is 49 tall.
    setFrame({0, screen.height() - barHeight, screen.width(), barHeight});
    setAutoresizingMask(kit::Autoresizing::FlexibleTopMargin);
    setBackgroundColor(kit::Color::fromWhite(1, 0.5));
    // Until a keyboard shows, the bar's bottom edge is the bottom of the screen.
    _keyboardOriginY = screen.height();
    observeKeyboard();
    createAvatarImage();
    createTextView();
    createSendButton();
}

void InputView::observeKeyboard() {
    // The closures hold only a weak pointer, so the notification center does not keep the bar
    // alive. shared_from_this requires that the bar already be owned by a shared pointer, so this
    // must run after construction.
    std::weak_ptr<InputView> weak = std::static_pointer_cast<InputView>(shared_from_this());
    auto& center = kit::NotificationCenter::defaultCenter();
    std::shared_ptr<const void> owner = shared_from_this();
    center.addObserver(owner, kit::Keyboard::WillShowNotification, [weak](const kit::Notification& notification) {
        if (auto self = weak.lock()) self->keyboardWillShow(notification);
    });
    center.addObserver(owner, kit::Keyboard::WillHideNotification, [weak](const kit::Notification& notification) {
        if (auto self = weak.lock()) self->keyboardWillHide(notification);
    });
}

void InputView::createAvatarImage() {
    _avatarImage = kit::make<kit::ImageView>(kit::Rect{11, 11, 27, 27});
    _avatarImage->setImage(kit::Image::named("avatar_small"));
    _avatarImage->setAutoresizingMask(kit::Autoresizing::FlexibleTopMargin);
    addSubview(_avatarImage);
}

void InputView::createTextView() {
    double screenWidth = kit::Screen::main().width();
    // The text view starts 49 points in from the left and is 98 narrower than the screen. Its top
    // is _contentViewY, which is (49 - 34) / 2 = 7.5.
    _contentView = kit::make<kit::TextView>(kit::Rect{49, _contentViewY, screenWidth - 98, minimumTextHeight});
    _contentView->setDelegate(std::static_pointer_cast<InputView>(shared_from_this()));
    _contentView->setFont(kit::Font::systemFont(15));
    _contentView->setText(_placeholder);
    _contentView->setBackgroundColor(kit::Color::clearColor());
    addSubview(_contentView);
}

void InputView::createSendButton() {
    double screenWidth = kit::Screen::main().width();
    // A square button as tall as the bar, set against the right edge.
    _sendButton = kit::make<kit::Button>(kit::Rect{screenWidth - barHeight, 0, barHeight, barHeight});
    _sendButton->setTitle("发送");
    _sendButton->titleLabel()->setFont(kit::Font::systemFont(16));
    _sendButton->setTitleColor(kit::Color::fromRGB(255, 249, 205));
    _sendButton->setAutoresizingMask(kit::Autoresizing::FlexibleTopMargin);
    std::weak_ptr<InputView> weak = std::static_pointer_cast<InputView>(shared_from_this());
    _sendButton->addTarget(this, [weak](kit::Control&) {
        if (auto self = weak.lock()) self->sendButtonClicked();
    }, kit::ControlEvent::TouchUpInside);
    addSubview(_sendButton);
}

void InputView::setPlaceholder(const std::string& placeholder) {
    _placeholder = placeholder;
    _contentView->setText(_placeholder);
    _contentViewHeight = minimumTextHeight;
    changeTextViewRect();
}

void InputView::show() {
    kit::Rect screen = kit::Screen::main().bounds();
    setFrame({0, screen.height(), screen.width(), barHeight});
    _contentView->becomeFirstResponder();
}

void InputView::keyboardWillShow(const kit::Notification& notification) {
    kit::Rect end = kit::Rect::fromValue(notification.userInfo[kit::Keyboard::FrameEndUserInfoKey]);
    // The bar's bottom goes to the keyboard's top: a keyboard 258 tall on a 667-point screen gives
    // 409.
    _keyboardOriginY = kit::Screen::main().height() - end.height();
    changeTextViewRect();
}

void InputView::keyboardWillHide(const kit::Notification&) {
    _keyboardOriginY = kit::Screen::main().height();
    changeTextViewRect();
}

void InputView::changeTextViewRect() {
    // The bar's height is the text height plus equal margins above and below: 34 + 2 × 7.5 = 49,
    // which is the one-line bar.
    double height = _contentViewHeight + 2 * _contentViewY;
    // The bar's bottom edge sits on _keyboardOriginY, so the bar grows upward as its text grows.
    kit::Rect target{left(), _keyboardOriginY - height, width(), height};
    kit::View::animate(moveDuration, [this, target] {
        setFrame(target);
        _contentView->setHeight(_contentViewHeight);
    });
    if (auto delegate = _delegate.lock()) delegate->inputViewStartY(top());
}

void InputView::textViewDidChange(kit::TextView& textView) {
    textView.layoutIfNeeded();  // the content size follows the text at layout
    double contentHeight = textView.contentSize().height;
    // An unchanged height needs no move. Once the content reaches maximumContentHeight, the bar
    // stops growing and keeps its last height.
    if (contentHeight == _contentViewHeight || contentHeight >= maximumContentHeight) return;
    // Short content never shrinks the view below one line: a content height of 20 becomes 34.
    _contentViewHeight = std::max(contentHeight, minimumTextHeight);
    changeTextViewRect();
}

void InputView::sendButtonClicked() {
    std::string text = _contentView->text();
    if (text.empty()) return;
    // Keeps the bar alive while the delegate runs, because the delegate may drop its last
    // reference to the bar.
    auto keep = shared_from_this();
    if (auto delegate = _delegate.lock()) delegate->inputView(text);
    _contentView->setText(_placeholder);
    _contentViewHeight = minimumTextHeight;
    // Focus must be read before resignFirstResponder clears it.
    bool editing = _contentView->isFirstResponder();
    _contentView->resignFirstResponder();
    // Without a keyboard to take away, nothing else would bring the bar back to one line.
    if (!editing) changeTextViewRect();
}

}  // namespace kelvora
