/*
 * Tests the customer-service chat as CustomerServicePage opens it. The fixture builds a tab bar
 * holding a navigation stack whose root is a plain opener, and it registers ChatViewController
 * under the page's scene name. Without a login, opening shows the login over the tabs and pushes
 * nothing. With a login, the chat is pushed on a later main-loop turn with a fixed target, title,
 * layout and plugins, and typed text reaches the chat service. A chat built directly with another
 * title keeps the layout but has no target.
 */
#include "account/ChatViewController.h"

#include <gtest/gtest.h>

#include "core/CustomerServicePage.h"
#include "kit/foundation/Config.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/services/Services.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/TabBar.h"
#include "kit/ui/TabBarController.h"
#include "kit/ui/Touch.h"
#include "kit/ui/Window.h"
#include "tests/support/ShopFixture.h"

using kelvora::ChatViewController;
using kelvora::CustomerServicePage;

class ChatViewControllerTest : public ShopFixture {
protected:
    ChatViewControllerTest() {
        // The chat's target id is this configured value with "KEFU" in front, as the targetId
        // expectations show.
        kit::Config::shared().set("chat.kefu", "1462790315208");
        // The page instantiates the chat by scene name from the main storyboard, so it must be
        // registered before any test opens it.
        kit::Storyboard::main()->registerScene<ChatViewController>(CustomerServicePage::sceneName);
        opener = kit::make<kit::ViewController>();
        navigation = kit::make<kit::NavigationController>(opener);
        tabs = kit::make<kit::TabBarController>();
        tabs->setViewControllers({navigation});
        // The tabs sit at the root so tests can check both that the tab bar is hidden and what
        // gets presented over it.
        window->setRootViewController(tabs);
    }

    std::shared_ptr<ChatViewController> topChat() const {
        return std::dynamic_pointer_cast<ChatViewController>(navigation->topViewController());
    }

    // Opens the chat the way the service buttons do and lets the main loop take its next turn.
    std::shared_ptr<ChatViewController> openChat() {
        CustomerServicePage::open(opener);
        EXPECT_EQ(topChat(), nullptr);  // not pushed inside the tap
        EXPECT_TRUE(waitFor([this] { return topChat() != nullptr; }));
        advance(1);  // the push animation
        return topChat();
    }

    std::shared_ptr<kit::ViewController> opener;
    std::shared_ptr<kit::NavigationController> navigation;
    std::shared_ptr<kit::TabBarController> tabs;
};

TEST_F(ChatViewControllerTest, WithoutLoginTheLoginScreenOpensAndNoChat) {
    // The first case stores nothing. In the other two, a stored flag of "NO" or the lowercase
    // "yes" still counts as not logged in. Each flag stays stored into the next case.
    for (const char* flag : {"", "NO", "yes"}) {
        SCOPED_TRACE(flag);
        if (*flag) kit::UserDefaults::standard().setObject("LoginFlag", flag);
        CustomerServicePage::open(opener);
        ASSERT_TRUE(waitForIdle());  // the turn that would push the chat has passed
        advance(1);
        EXPECT_EQ(navigation->viewControllers().size(), 1u);
        // The login is presented on the tab bar controller, not pushed onto the navigation stack.
        EXPECT_NE(tabs->presentedViewController(), nullptr);
        // The login is dismissed so the next case's presentation can be checked from a clean
        // state.
        tabs->dismissViewController(false);
        advance(1);
    }
}

TEST_F(ChatViewControllerTest, LoggedInUserGetsTheCustomerServiceConversation) {
    logIn();
    auto chat = openChat();
    ASSERT_NE(chat, nullptr);
    // The flag is read from the opener, the controller that was on top when the chat was pushed,
    // and that flag is what hides the tab bar.
    EXPECT_TRUE(opener->hidesBottomBarWhenPushed());
    EXPECT_TRUE(tabs->tabBar()->isHidden());

    EXPECT_EQ(chat->navTitle(), "客服");
    EXPECT_EQ(chat->navigationItem()->title(), "客服");
    EXPECT_EQ(chat->userName(), "客服");
    EXPECT_EQ(chat->targetId(), "KEFU1462790315208");
    EXPECT_EQ(chat->conversationType(), kit::ConversationType::CustomerService);
    EXPECT_EQ(chat->chatSessionInputBarControl()->inputBarType(), 0);
    EXPECT_EQ(chat->chatSessionInputBarControl()->inputBarStyle(), 7);
    kit::Rect screen = kit::Screen::main().bounds();
    // The message list starts 64 points down and loses those 64 points of height; on a 375 by 667
    // screen its frame is {0, 64, 375, 603}.
    EXPECT_EQ(chat->conversationMessageCollectionView()->frame(),
              (kit::Rect{0, 64, screen.width(), screen.height() - 64}));
    EXPECT_EQ(chat->pluginBoardView()->items(), (std::vector<std::string>{"照片", "拍摄"}));

    // Back pops it.
    navigation->popViewController(false);
    EXPECT_EQ(navigation->topViewController(), opener);
}

TEST_F(ChatViewControllerTest, TypedTextGoesToTheCustomerServiceAccount) {
    logIn();
    auto chatService = kit::Services::chat();
    // The service must be initialised and connected before anything typed can be sent, hence the
    // wait on the connect callback.
    chatService->init("m8hd2wqlt6crn");
    bool connected = false;
    chatService->connect("chat-token", [&](const std::string&) { connected = true; }, [](long) {}, [] {});
    ASSERT_TRUE(waitFor([&] { return connected; }));

    auto chat = openChat();
    ASSERT_NE(chat, nullptr);
    ASSERT_TRUE(kit::Touch::tap(*chat->chatSessionInputBarControl()->textField()));
    ASSERT_TRUE(kit::Touch::type(*window, "你好，我的订单还没发货"));
    ASSERT_TRUE(kit::Touch::pressReturn(*window));

    // The text must appear both in the service's record for this conversation type and target and
    // in the chat's own shown messages.
    auto sent = chatService->messages(kit::ConversationType::CustomerService, "KEFU1462790315208");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].text, "你好，我的订单还没发货");
    EXPECT_EQ(chat->shownMessages(), (std::vector<std::string>{"你好，我的订单还没发货"}));
}

TEST_F(ChatViewControllerTest, AnotherTitleKeepsTheLayoutButNoTarget) {
    // Built directly rather than through the page, so only the title decides the target.
    auto chat = kit::make<ChatViewController>();
    chat->setNavTitle("其他");
    // The view is touched so the chat's setup runs before its properties are checked.
    chat->view();
    EXPECT_EQ(chat->targetId(), "");
    EXPECT_EQ(chat->userName(), "");
    EXPECT_EQ(chat->conversationType(), kit::ConversationType::CustomerService);
    EXPECT_EQ(chat->pluginBoardView()->items().size(), 2u);
}
