// The user centre: header and rows logged out and logged in, the counters from the server, the
// taps that need a login, the telephone alert and the header's segues.

#include "account/MyViewController.h"

#include <gtest/gtest.h>

#include "AccountFixture.h"
#include "account/UserHeaderView.h"
#include "account/UserInfoViewController.h"
#include "kit/ui/AlertAnswer.h"
#include "kit/ui/Application.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/ListTouch.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/TabBarController.h"
#include "kit/ui/TableViewCell.h"
#include "tests/support/ActionProbe.h"

using kelvora::MyViewController;

// The centre sits in a navigation stack inside a tab bar, so the tab bar's hidden state and the
// login presented over tabs can both be checked.
class MyViewControllerTest : public AccountFixture {
protected:
    MyViewControllerTest() {
        centre = kit::Storyboard::main()->instantiateAs<MyViewController>("MyViewController");
        stack = kit::make<kit::NavigationController>(centre);
        tabs = kit::make<kit::TabBarController>();
        tabs->setViewControllers({stack});
        window->setRootViewController(tabs);
        settle();
    }

    // Creates a server user, binds the fixture's token to it, and writes the LoginFlag and
    // User_Info defaults that the centre reads to decide it is logged in.
    void logInAs(const std::string& name) {
        user = server.createUser("13500000001", "secret-1", name);
        server.bindToken(token, user);
        auto& defaults = kit::UserDefaults::standard();
        defaults.setObject("LoginFlag", "YES");
        defaults.setObject("User_Info", kit::Value::dictionary({{"member_id", std::to_string(user)}, {"member_name", name}}));
    }

    // The user centre shown again, as when its tab is chosen, until it shows what is expected.
    bool reappearUntil(const std::function<bool()>& shown) {
        // Calls viewDidAppear directly, which is what makes the centre ask the server again, then
        // waits until the predicate holds.
        centre->viewDidAppear(false);
        return answered(shown);
    }

    std::string couponDetail() {
        // The coupon count appears as the detail text of row 0. An empty string is returned when
        // no cell is shown.
        auto cell = centre->tableview()->cellForRow(kit::IndexPath{0, 0});
        return cell ? cell->detailTextLabel()->text() : "";
    }

    // Anything presented over the tab bar controller counts as the login screen.
    bool loginPresented() { return tabs->presentedViewController() != nullptr; }

    // Scenes are compared by type name, so screens can be told apart without including their
    // headers.
    std::string topScene() { return stack->topViewController()->typeName(); }

    long long user = 0;
    std::shared_ptr<MyViewController> centre;
    std::shared_ptr<kit::NavigationController> stack;
    std::shared_ptr<kit::TabBarController> tabs;
};

TEST_F(MyViewControllerTest, LoggedOutTheHeaderInvitesToLogIn) {
    auto header = centre->headerview();
    EXPECT_EQ(header->userNameLB()->text(), "登录/注册");
    EXPECT_EQ(header->orderLB()->text(), "0\n我的订单");
    EXPECT_EQ(header->loveLB()->text(), "0\n我喜欢的");
    EXPECT_EQ(header->collectionLB()->text(), "0\n收藏的店铺");
    EXPECT_EQ(header->avatar()->image().name(), "avatar_normal");
    EXPECT_EQ(couponDetail(), "");
    EXPECT_TRUE(centre->sourceDic().isNil());

    ASSERT_TRUE(kit::Touch::tap(*header->userNameLB()));
    EXPECT_FALSE(loginPresented());  // the name itself does nothing
    ASSERT_TRUE(kit::Touch::tap(*header->avatarBT()));
    // advance(1) lets the presentation finish before it is checked.
    advance(1);
    EXPECT_TRUE(loginPresented());
}

TEST_F(MyViewControllerTest, RowsThatNeedALoginAskForOneAndTheOthersOpen) {
    struct Case {
        int row;
        const char* opens;  // nullptr: the login is presented
    };
    // Rows 0, 1 and 4 need a login while logged out. Rows 2 and 3 push a screen that hides the tab
    // bar until it is popped.
    for (const Case& c : {Case{0, nullptr}, Case{1, nullptr}, Case{4, nullptr}, Case{2, "QuestionViewController"},
                          Case{3, "SettledViewController"}}) {
        SCOPED_TRACE(c.row);
        ASSERT_TRUE(kit::ListTouch::tapRow(*centre->tableview(), kit::IndexPath{0, c.row}));
        settle();
        if (c.opens) {
            EXPECT_EQ(topScene(), c.opens);
            EXPECT_TRUE(tabs->tabBar()->isHidden());
            stack->popViewController(false);
            settle();
            EXPECT_FALSE(tabs->tabBar()->isHidden());
        } else {
            EXPECT_TRUE(loginPresented());
            // The login is dismissed, so the next row starts with nothing presented.
            tabs->dismissViewController(false);
            settle();
        }
    }
}

TEST_F(MyViewControllerTest, LoggedInTheHeaderShowsTheUserAndTheServersCounters) {
    logInAs("小红");
    // Two kind 1 rows and one kind 2 row are expected as 2 for the love counter and 1 for the
    // collection counter.
    server.database().run("INSERT INTO favourites (user_id, kind, item_id) VALUES (?, 1, 'g1'), (?, 1, 'g2'), (?, 2, 's1')",
                          {user, user, user});
    server.database().run("INSERT INTO user_coupons (user_id, coupon_id) VALUES (?, 'c1'), (?, 'c2'), (?, 'c3')",
                          {user, user, user});
    auto header = centre->headerview();
    // The counters come from the server, so the test waits until the coupon count of 3 appears
    // before reading the header.
    ASSERT_TRUE(reappearUntil([&] { return couponDetail() == "3张优惠劵"; }));
    EXPECT_EQ(header->userNameLB()->text(), "小红");
    EXPECT_EQ(header->loveLB()->text(), "2\n我喜欢的");
    EXPECT_EQ(header->collectionLB()->text(), "1\n收藏的店铺");
    EXPECT_EQ(header->orderLB()->text(), "0\n我的订单");

    server.database().run("DELETE FROM user_coupons", {});
    EXPECT_TRUE(reappearUntil([&] { return couponDetail().empty(); }));  // a count of 0 shows nothing

    // Logged in, the avatar pushes the profile instead of presenting the login.
    ASSERT_TRUE(kit::Touch::tap(*header->avatarBT()));
    settle();
    EXPECT_NE(std::dynamic_pointer_cast<kelvora::UserInfoViewController>(stack->topViewController()), nullptr);
    stack->popViewController(false);
    settle();
    for (auto [button, scene] : {std::pair{header->orderBT(), "MyOrderViewController"},
                                 std::pair{header->loveBT(), "MyLoveViewController"},
                                 std::pair{header->collectionBT(), "MyCollectionViewController"}}) {
        ASSERT_TRUE(kit::Touch::tap(*button));
        settle();
        EXPECT_EQ(topScene(), scene);
        stack->popViewController(false);
        settle();
    }
}

TEST_F(MyViewControllerTest, ALateCountersAnswerDoesNotReachTheLoggedOutHeader) {
    logInAs("小红");
    server.database().run("INSERT INTO user_coupons (user_id, coupon_id) VALUES (?, 'c1')", {user});
    // The probe holds every member.PersonCenter reply, so the first request stays unanswered.
    ActionProbe counters(server, "member.PersonCenter");
    counters.holdWhen([](const kit::Value&) { return true; });
    centre->viewDidAppear(false);
    // Waits until the first request has reached the server and is being held.
    ASSERT_TRUE(waitFor([&] { return counters.count() >= 1; }));

    // The user logs out and the centre reappears before the held reply is released. The late reply
    // must not restore the logged-in header, coupons or sourceDic.
    kit::UserDefaults::standard().setObject("LoginFlag", "NO");
    centre->viewDidAppear(false);
    counters.release();
    ASSERT_TRUE(waitForIdle());
    settle();
    auto header = centre->headerview();
    EXPECT_EQ(header->userNameLB()->text(), "登录/注册");
    EXPECT_EQ(header->orderLB()->text(), "0\n我的订单");
    EXPECT_TRUE(centre->sourceDic().isNil());
    EXPECT_EQ(couponDetail(), "");
}

TEST_F(MyViewControllerTest, TheTelephoneAlertDialsOnlyWhenAsked) {
    ASSERT_TRUE(kit::ListTouch::tapRow(*centre->tableview(), kit::IndexPath{0, 5}));
    // Row 5 shows an alert naming the telephone number.
    EXPECT_EQ(alertMessage(), "客服电话:" + MyViewController::telephone());
    ASSERT_TRUE(kit::AlertAnswer::byTitle("取消"));
    // Cancelling opens no URL.
    EXPECT_TRUE(kit::Application::shared().openedURLs().empty());
    ASSERT_TRUE(kit::ListTouch::tapRow(*centre->tableview(), kit::IndexPath{0, 5}));
    ASSERT_TRUE(kit::AlertAnswer::byTitle("拨打"));
    EXPECT_EQ(kit::Application::shared().openedURLs(), (std::vector<std::string>{"tel://" + MyViewController::telephone()}));
    EXPECT_EQ(MyViewController::groupedTelephone().size(), 12u);
}

TEST_F(MyViewControllerTest, TheBarOpensSettingsAndMessages) {
    for (auto [item, scene] : {std::pair{"设置", "SettingViewController"}, std::pair{"消息", "MessageViewController"}}) {
        // The bar items are found by their visible text.
        ASSERT_TRUE(kit::Touch::tapText(*window, item));
        settle();
        EXPECT_EQ(topScene(), scene);
        stack->popViewController(false);
        settle();
    }
}
