// The message centre: its rows from the server, each kind leading to its screen (the shipping
// messages, the activity list, the customer-service chat after a login) and other kinds to none.

#include "account/MessageViewController.h"

#include <gtest/gtest.h>

#include "AccountFixture.h"
#include "account/ChatViewController.h"
#include "catalogue/NormalBigTableViewCell.h"
#include "kit/ui/Label.h"
#include "kit/ui/ListTouch.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/TabBar.h"
#include "kit/ui/TabBarController.h"

using kelvora::MessageViewController;

class MessageViewControllerTest : public AccountFixture {
protected:
    // The centre sits inside a navigation stack inside tabs, becomes the window's root, and is
    // checked only after its list request has finished and the screens have settled.
    void open() {
        centre = kit::Storyboard::main()->instantiateAs<MessageViewController>("MessageViewController");
        stack = kit::make<kit::NavigationController>(centre);
        tabs = kit::make<kit::TabBarController>();
        tabs->setViewControllers({stack});
        window->setRootViewController(tabs);
        ASSERT_TRUE(waitForIdle());
        settle();
    }

    // Returns the first row whose message has this type, or -1 when there is none.
    int rowOfType(const std::string& type) {
        for (std::size_t i = 0; i < centre->listArr().count(); ++i) {
            if (centre->listArr()[i]["type"].stringValue() == type) return static_cast<int>(i);
        }
        return -1;
    }

    std::string topName() { return stack->topViewController()->typeName(); }

    std::shared_ptr<MessageViewController> centre;
    std::shared_ptr<kit::NavigationController> stack;
    std::shared_ptr<kit::TabBarController> tabs;
};

TEST_F(MessageViewControllerTest, RowsShowTheServersMessages) {
    open();
    // The expected rows come from the server's seed catalogue, so the test follows whatever
    // messages are seeded.
    kit::Value seed = server.catalogue().get("messages");
    ASSERT_EQ(centre->tableview()->numberOfRows(0), static_cast<int>(seed.count()));
    auto cell = std::dynamic_pointer_cast<kelvora::NormalBigTableViewCell>(centre->tableview()->cellForRow(kit::IndexPath{0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->titleLable()->text(), seed[0]["title"].stringValue());
    // With nothing shipped, the shipping row shows a fixed placeholder instead of the seeded
    // content.
    EXPECT_EQ(cell->infoLabel()->text(), "暂无物流消息") << "no parcel of this shopper has shipped";
    // The icon loads after the row is shown, so the test waits for its image.
    ASSERT_TRUE(waitFor([&] { return !cell->icon()->image().isNull(); }));
}

TEST_F(MessageViewControllerTest, EachKindLeadsToItsScreenWithoutTheTabBar) {
    logIn();
    open();
    struct Case {
        const char* type;
        const char* opens;
    };
    // The user is logged in, so the "kf" row opens the chat instead of the login.
    for (const Case& c : {Case{"ship", "LogisticsAssistantViewController"}, Case{"activity", "ThemeActivitiesViewController"},
                          Case{"kf", "ChatViewController"}}) {
        SCOPED_TRACE(c.type);
        int row = rowOfType(c.type);
        ASSERT_GE(row, 0);
        ASSERT_TRUE(kit::ListTouch::tapRow(*centre->tableview(), kit::IndexPath{0, row}));
        settle();
        EXPECT_EQ(topName(), c.opens);
        EXPECT_TRUE(tabs->tabBar()->isHidden());
        // A tapped row is deselected once its screen opens.
        EXPECT_TRUE(centre->tableview()->indexPathForSelectedRow() == std::nullopt);
        stack->popToRootViewController(false);
        // Pushing sets the hide-bottom-bar flag on the centre. Clearing it here lets each case's
        // tab-bar check reflect its own push.
        centre->setHidesBottomBarWhenPushed(false);
        settle();
    }
}

TEST_F(MessageViewControllerTest, CustomerServiceNeedsALoginAndOtherKindsOpenNothing) {
    // The action is replaced to serve one customer-service row and one row of a kind with no
    // screen, with no user logged in.
    server.registry().addAction("message.Messagelist", [](shop::Request&) {
        return shop::Reply::success().list(kit::Value::array(
            {kit::Value::dictionary({{"title", "客服"}, {"content", "在线"}, {"image", ""}, {"type", "kf"}}),
             kit::Value::dictionary({{"title", "系统"}, {"content", "通知"}, {"image", ""}, {"type", "notice"}})}));
    });
    open();
    ASSERT_EQ(centre->tableview()->numberOfRows(0), 2);
    // Tapping the unknown kind pushes nothing, presents nothing and leaves no selection.
    ASSERT_TRUE(kit::ListTouch::tapRow(*centre->tableview(), kit::IndexPath{0, 1}));
    settle();
    EXPECT_EQ(stack->topViewController(), centre);
    EXPECT_TRUE(tabs->presentedViewController() == nullptr);
    EXPECT_TRUE(centre->tableview()->indexPathForSelectedRow() == std::nullopt);

    // Without a login, the customer-service row presents the login over the tabs and pushes
    // nothing.
    ASSERT_TRUE(kit::ListTouch::tapRow(*centre->tableview(), kit::IndexPath{0, 0}));
    settle();
    EXPECT_TRUE(tabs->presentedViewController() != nullptr);  // the login
    EXPECT_EQ(stack->topViewController(), centre);
}

// A reply whose list is not an array leaves the list empty; the screen does not ask again.
TEST_F(MessageViewControllerTest, AListOfTheWrongShapeAddsNothing) {
    server.registry().addAction("message.Messagelist", [](shop::Request&) {
        // The reply's list is a dictionary, not an array.
        return shop::Reply::success().list(kit::Value::dictionary({{"title", "x"}}));
    });
    open();
    EXPECT_EQ(centre->tableview()->numberOfRows(0), 0);
    // The request count is taken first, so that appearing again can be shown to send no new
    // request.
    long long asked = serverRequests();
    centre->viewWillAppear(false);
    centre->viewDidAppear(false);
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(serverRequests(), asked);
}
