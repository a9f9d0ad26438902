#pragma once
// ChatViewController: the customer-service conversation, the chat service's conversation screen
// set up for the shop's customer-service account. Openers go through CustomerServicePage, which
// lets only a logged-in user in and hands over the title ("navTitle"). The screen does not connect
// the chat client; start-up and each login do.

#include <memory>
#include <string>

#include "core/CustomerServicePage.h"
#include "kit/services/ConversationViewController.h"
#include "kit/ui/NavigationBar.h"

namespace kelvora {

class ChatViewController : public kit::ConversationViewController {
public:
    // The one title openers pass; it selects the customer-service conversation.
    static constexpr const char* customerServiceTitle = CustomerServicePage::title;
    // The target is this prefix followed by the customer-service account (setting chat.kefu).
    static constexpr const char* customerServicePrefix = "KEFU";
    // Input bar type and style, and the message list's top, of the customer-service layout.
    static constexpr int inputBarType = 0;
    static constexpr int inputBarStyle = 7;
    static constexpr double messageListTop = kit::NavigationBar::fullHeight;

    ChatViewController();
    std::string typeName() const override { return "ChatViewController"; }

    const std::string& navTitle() const { return _navTitle; }
    void setNavTitle(std::string title) { _navTitle = std::move(title); }

    void viewDidLoad() override;

    // "KEFU" followed by the customer-service account of the settings.
    static std::string customerServiceTarget();

private:
    void configureCustomerService();
    void configureLayout();

    std::string _navTitle;
};

}  // namespace kelvora
