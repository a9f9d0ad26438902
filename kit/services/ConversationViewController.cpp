/*
 * Lays out a chat screen: a message list above an input bar, a send-failure notice over the bar,
 * and a plug-in board that the bar's "+" toggles. Handlers and keyboard observers reach the screen
 * through a weak pointer and call placeBars to restack the bottom views. sendText goes to
 * Services::chat(), and reloadMessages then rebuilds one label per stored message and scrolls to
 * the end.
 */
#include "kit/services/ConversationViewController.h"

#include <algorithm>

#include "kit/foundation/NotificationCenter.h"
#include "kit/services/ServiceLog.h"
#include "kit/services/Services.h"
#include "kit/ui/Keyboard.h"

namespace kit {
namespace {

constexpr double kMessageGap = 10;
constexpr double kMessageWidthShare = 0.7;

bool isBlank(const std::string& text) {
    // An empty text, or one made only of spaces, tabs and line breaks, counts as blank and never
    // reaches the service.
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

}  // namespace

ConversationViewController::ConversationViewController()
    : _messageList(make<ScrollView>()),
      _inputBar(make<ChatInputBar>()),
      _pluginBoard(make<ChatPluginBoard>()),
      _notice(make<Label>()) {}

void ConversationViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    std::shared_ptr<View> root = view();
    root->setBackgroundColor(Color::whiteColor());
    Rect bounds = root->bounds();
    using Views = std::initializer_list<std::shared_ptr<View>>;
    _messageList->setFrame({0, 0, bounds.width(), bounds.height() - ChatInputBar::Height});
    _messageList->setAutoresizingMask(Autoresizing::FlexibleSize);
    _messageList->setAlwaysBounceVertical(true);
    _notice->setText(SendFailedText);
    _notice->setTextColor(Color::fromRGB(0.9, 0.2, 0.2));
    _notice->setTextAlignment(TextAlignment::Center);
    _notice->setHidden(true);
    _pluginBoard->setHidden(true);
    // The bottom views stretch with the view's width and keep their distance from its bottom edge
    // when it resizes.
    for (const auto& bottomView : Views{_notice, _inputBar, _pluginBoard})
        bottomView->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleTopMargin);
    for (const auto& subview : Views{_messageList, _notice, _inputBar, _pluginBoard}) root->addSubview(subview);
    placeBars();

    // Only weak pointers are captured, so the bar, board and notification center never keep the
    // screen alive; once the screen is gone the handlers do nothing.
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    auto self = [weakSelf] { return std::static_pointer_cast<ConversationViewController>(weakSelf.lock()); };
    _inputBar->setSendHandler([self](const std::string& text) {
        if (auto screen = self()) screen->sendText(text);
    });
    _inputBar->setMoreHandler([self] {
        if (auto screen = self()) screen->togglePluginBoard();
    });
    _pluginBoard->setItemHandler([](int, const std::string& title) {
        ServiceLog::shared().record("chat", "openPlugin", Value::dictionary({{"title", title}}));
    });
    // The input bar rides on the keyboard, as a chat screen's does.
    for (const std::string& name : {Keyboard::WillShowNotification, Keyboard::WillHideNotification}) {
        NotificationCenter::defaultCenter().addObserver(shared_from_this(), name, [self](const Notification&) {
            if (auto screen = self()) screen->placeBars();
        });
    }
}

void ConversationViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    reloadMessages();
}

// The input bar sits at the bottom, above the plug-in board while that shows.
void ConversationViewController::placeBars() {
    Rect bounds = view()->bounds();
    double boardHeight = _pluginBoard->isHidden() ? 0 : ChatPluginBoard::Height;
    double keyboardCover = 0;
    if (auto window = view()->window(); window && Keyboard::isShownOn(*window)) {
        // The cover is how far the view's bottom, converted with a null target, reaches below the
        // keyboard's top, clamped at 0.
        keyboardCover = std::max(0.0, view()->convertRectTo(bounds, nullptr).maxY() - Keyboard::frame().y());
    }
    // The bar sits above the taller of board and keyboard. A 480-high view with the board shown
    // and no keyboard gives barTop = 480 - 110 - the bar's height.
    double barTop = bounds.height() - std::max(boardHeight, keyboardCover) - ChatInputBar::Height;
    _inputBar->setFrame({0, barTop, bounds.width(), ChatInputBar::Height});
    // A hidden board gets y equal to the view's height, which places it just below the bottom
    // edge.
    _pluginBoard->setFrame({0, bounds.height() - boardHeight, bounds.width(), ChatPluginBoard::Height});
    _notice->setFrame({0, barTop - 24, bounds.width(), 24});
}

void ConversationViewController::togglePluginBoard() {
    _pluginBoard->setHidden(!_pluginBoard->isHidden());
    placeBars();
}

void ConversationViewController::sendText(const std::string& text) {
    if (isBlank(text)) return;
    bool sent = Services::chat()->sendMessage(_conversationType, _targetId, text);
    // The notice shows after a failed send and hides after a good one; on failure the field keeps
    // the typed text.
    _notice->setHidden(sent);
    if (!sent) return;
    _inputBar->textField()->setText("");
    reloadMessages();
}

void ConversationViewController::reloadMessages() {
    for (const auto& label : _messageLabels) label->removeFromSuperview();
    _messageLabels.clear();
    auto chat = Services::chat();
    std::string me = chat->currentUserId();
    double top = kMessageGap;
    for (const ChatMessage& message : chat->messages(_conversationType, _targetId)) {
        addMessageLabel(message, message.senderUserId == me, top);
    }
    double width = _messageList->bounds().width();
    _messageList->setContentSize({width, top});
    // Scrolls the last message into view; content shorter than the list keeps offset 0.
    double bottom = std::max(0.0, top - _messageList->bounds().height());
    _messageList->setContentOffset({0, bottom});
}

void ConversationViewController::addMessageLabel(const ChatMessage& message, bool mine, double& top) {
    double listWidth = _messageList->bounds().width();
    // Each label takes 70% of the list width, set 10 in from the right edge for the user's own
    // messages and from the left for others.
    double width = listWidth * kMessageWidthShare;
    auto label = make<Label>();
    label->setNumberOfLines(0);
    label->setText(message.text);
    label->setTextAlignment(mine ? TextAlignment::Right : TextAlignment::Left);
    Size size = label->sizeThatFits({width, 0});
    double left = mine ? listWidth - kMessageGap - width : kMessageGap;
    label->setFrame({left, top, width, size.height});
    _messageList->addSubview(label);
    _messageLabels.push_back(label);
    // The caller's running offset moves past this label plus a gap, so after the last message it
    // equals the content height.
    top += size.height + kMessageGap;
}

std::vector<std::string> ConversationViewController::shownMessages() const {
    std::vector<std::string> texts;
    for (const auto& label : _messageLabels) texts.push_back(label->text());
    return texts;
}

}  // namespace kit
