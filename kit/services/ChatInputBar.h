#pragma once
// kit::ChatInputBar: the input bar under a conversation: a "+" button that opens the plug-in
// board, the text field and the send button. Sending (the button, or return in the field) hands
// the typed text to the send handler; the bar keeps the type and style its screen chose for it.

#include <functional>
#include <memory>
#include <string>

#include "kit/ui/Button.h"
#include "kit/ui/TextField.h"
#include "kit/ui/View.h"

namespace kit {

class ChatInputBar : public View {
public:
    static constexpr double Height = 50;

    explicit ChatInputBar(Rect frame = {});
    void didCreate() override;
    std::string typeName() const override { return "ChatInputBar"; }

    void setInputBarType(int type, int style);
    int inputBarType() const { return _type; }
    int inputBarStyle() const { return _style; }

    const std::shared_ptr<TextField>& textField() const { return _textField; }
    const std::shared_ptr<Button>& sendButton() const { return _sendButton; }
    const std::shared_ptr<Button>& moreButton() const { return _moreButton; }
    void setSendHandler(std::function<void(const std::string& text)> handler) { _onSend = std::move(handler); }
    void setMoreHandler(std::function<void()> handler) { _onMore = std::move(handler); }

    void layoutSubviews() override;

private:
    std::shared_ptr<Button> makeButton(const std::string& title);
    void send();

    int _type = 0;
    int _style = 0;
    std::shared_ptr<Button> _moreButton;
    std::shared_ptr<TextField> _textField;
    std::shared_ptr<Button> _sendButton;
    std::function<void(const std::string&)> _onSend;
    std::function<void()> _onMore;
};

}  // namespace kit
