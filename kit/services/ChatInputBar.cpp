#include "kit/services/ChatInputBar.h"

namespace kit {

ChatInputBar::ChatInputBar(Rect frame) : View(frame) {
    setBackgroundColor(Color::fromWhite(0.96));
}

void ChatInputBar::didCreate() {
    _moreButton = makeButton("+");
    _textField = make<TextField>();
    _textField->setBorderStyle(TextBorderStyle::RoundedRect);
    _textField->setPlaceholder("输入消息");
    addSubview(_textField);
    _sendButton = makeButton("发送");

    std::weak_ptr<View> weakSelf = weak_from_this();
    auto onSelf = [weakSelf](auto act) {
        return [weakSelf, act](Control&) {
            if (auto self = std::static_pointer_cast<ChatInputBar>(weakSelf.lock())) act(*self);
        };
    };
    _sendButton->addAction(onSelf([](ChatInputBar& bar) { bar.send(); }), ControlEvent::TouchUpInside);
    _textField->addAction(onSelf([](ChatInputBar& bar) { bar.send(); }), ControlEvent::EditingDidEndOnExit);
    _moreButton->addAction(onSelf([](ChatInputBar& bar) {
                               if (bar._onMore) bar._onMore();
                           }),
                           ControlEvent::TouchUpInside);
}

std::shared_ptr<Button> ChatInputBar::makeButton(const std::string& title) {
    auto button = make<Button>();
    button->setTitle(title);
    button->setTitleColor(Color::fromWhite(0.2));
    addSubview(button);
    return button;
}

void ChatInputBar::setInputBarType(int type, int style) {
    _type = type;
    _style = style;
}

void ChatInputBar::send() {
    if (_onSend) _onSend(_textField->text());
}

void ChatInputBar::layoutSubviews() {
    double width = bounds().width();
    _moreButton->setFrame({6, 8, 34, 34});
    _textField->setFrame({46, 8, std::max(0.0, width - 46 - 70), 34});
    _sendButton->setFrame({width - 64, 8, 58, 34});
}

}  // namespace kit
