#pragma once
// CustomerServicePage: how the service buttons (goods page, video page, user centre, message
// centre) open the customer-service chat: without a login the login screen; otherwise the opener
// hides the tab bar for it and the storyboard's chat scene, handed the customer-service title, is
// pushed on the next turn of the main loop.

#include <memory>

namespace kit {
class ViewController;
}

namespace kelvora {

class CustomerServicePage {
public:
    static constexpr const char* sceneName = "ChatViewController";
    // The one title openers hand over; it selects the customer-service conversation.
    static constexpr const char* title = "客服";

    static void open(const std::shared_ptr<kit::ViewController>& opener);
};

}  // namespace kelvora
