#pragma once
// kit::ConversationViewController: the chat service's ready-made conversation screen. It shows
// the messages of one conversation (type and target) in its message list, an input bar at the
// bottom and, behind the input bar's "+", the plug-in board. Sent text goes through the chat
// service (kit::Services::chat); when the service cannot send (not connected) the screen says so
// and keeps the text. Subclasses configure it in viewDidLoad after calling the base.

#include <memory>
#include <string>

#include "kit/services/ChatInputBar.h"
#include "kit/services/ChatPluginBoard.h"
#include "kit/services/ChatService.h"
#include "kit/ui/Label.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/ViewController.h"

namespace kit {

class ConversationViewController : public ViewController {
public:
    static constexpr const char* SendFailedText = "消息发送失败";

    ConversationViewController();
    std::string typeName() const override { return "ConversationViewController"; }

    ConversationType conversationType() const { return _conversationType; }
    void setConversationType(ConversationType type) { _conversationType = type; }
    const std::string& targetId() const { return _targetId; }
    void setTargetId(std::string targetId) { _targetId = std::move(targetId); }
    // The name the conversation shows for its other side.
    const std::string& userName() const { return _userName; }
    void setUserName(std::string name) { _userName = std::move(name); }

    // Made with the screen, so that they can be configured before and after the view loads.
    const std::shared_ptr<ChatInputBar>& chatSessionInputBarControl() const { return _inputBar; }
    const std::shared_ptr<ScrollView>& conversationMessageCollectionView() const { return _messageList; }
    const std::shared_ptr<ChatPluginBoard>& pluginBoardView() const { return _pluginBoard; }
    // The labels of the shown messages, oldest first.
    std::vector<std::string> shownMessages() const;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void sendText(const std::string& text);
    void reloadMessages();

private:
    void togglePluginBoard();
    void placeBars();
    void addMessageLabel(const ChatMessage& message, bool mine, double& top);

    ConversationType _conversationType = ConversationType::Private;
    std::string _targetId;
    std::string _userName;
    std::shared_ptr<ScrollView> _messageList;
    std::shared_ptr<ChatInputBar> _inputBar;
    std::shared_ptr<ChatPluginBoard> _pluginBoard;
    std::shared_ptr<Label> _notice;
    std::vector<std::shared_ptr<Label>> _messageLabels;
};

}  // namespace kit
