/*
 * Sets up the chat service's conversation screen. After the base screen loads, a title equal to
 * the customer-service title switches the screen to the customer-service account, and the layout
 * is applied in every case.
 */
#include "account/ChatViewController.h"

#include "kit/foundation/Config.h"
#include "kit/foundation/Log.h"
#include "kit/ui/Screen.h"

namespace kelvora {
namespace {

// The plug-in board items the customer-service chat does not offer (the call, then location),
// removed from the back so the indices stay right.
constexpr int kRemovedPluginItems[] = {3, 2};

}  // namespace

ChatViewController::ChatViewController() {
    declareKey("navTitle", [this](const kit::Value& value) { _navTitle = value.stringValue(); },
               [this] { return kit::Value(_navTitle); });
}

void ChatViewController::viewDidLoad() {
    kit::ConversationViewController::viewDidLoad();
    // Any other title leaves the user name and the target untouched.
    if (_navTitle == customerServiceTitle) configureCustomerService();
    configureLayout();
}

void ChatViewController::configureCustomerService() {
    setUserName(customerServiceTitle);
    setTargetId(customerServiceTarget());
    navigationItem()->setTitle(userName());
}

void ChatViewController::configureLayout() {
    setConversationType(kit::ConversationType::CustomerService);
    chatSessionInputBarControl()->setInputBarType(inputBarType, inputBarStyle);
    kit::Rect screen = kit::Screen::main().bounds();
    // The message list runs from the bottom of the navigation bar to the bottom of the screen.
    conversationMessageCollectionView()->setFrame(
        {0, messageListTop, screen.width(), screen.height() - messageListTop});
    for (int index : kRemovedPluginItems) pluginBoardView()->removeItemAtIndex(index);
}

std::string ChatViewController::customerServiceTarget() {
    std::string account = kit::Config::shared().get("chat.kefu");
    if (account.empty()) kit::Log::print("ChatViewController: no customer-service account (setting chat.kefu)");
    // An unset account is logged but does not stop the screen; the target is then "KEFU" alone.
    return customerServicePrefix + account;
}

}  // namespace kelvora
