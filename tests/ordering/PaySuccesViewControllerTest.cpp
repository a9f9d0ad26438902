// The page after a payment: its two ways out take the whole stack back and tell the home container
// which tab to show; its share shares the paid order.

#include <gmock/gmock.h>

#include "app/MainStoryboard.h"
#include "core/ShareView.h"
#include "core/SpaceViewController.h"
#include "core/Notifications.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/services/ServiceLog.h"
#include "kit/services/Services.h"
#include "kit/ui/AlertAnswer.h"
#include "kit/ui/Make.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/TabBarController.h"
#include "kit/ui/Touch.h"
#include "kit/ui/Window.h"
#include "ordering/PaySuccesViewController.h"
#include "tests/support/ShopFixture.h"

using namespace kelvora;
using kit::Value;

namespace {

class PaySuccesViewControllerTest : public ShopFixture {
protected:
    // A stack of home, checkout and the result page, as a checkout leaves it after a payment.
    std::shared_ptr<PaySuccesViewController> openAfterCheckout(const std::string& orderID) {
        navigation = kit::make<kit::NavigationController>(kit::make<kit::ViewController>());
        window->setRootViewController(navigation);
        navigation->pushViewController(kit::make<kit::ViewController>(), false);
        auto page = kit::make<PaySuccesViewController>();
        page->setValueForKey("orderID", orderID);
        navigation->pushViewController(page, false);
        advance(1);
        return page;
    }

    PaySuccesViewControllerTest() {
        auto seen = resets;
        kit::NotificationCenter::defaultCenter().addObserver(
            resets, kResetFrameNotification, [seen](const kit::Notification& note) { seen->push_back(note.object); });
    }

    std::shared_ptr<kit::NavigationController> navigation;
    std::shared_ptr<std::vector<Value>> resets = std::make_shared<std::vector<Value>>();
};

}  // namespace

TEST_F(PaySuccesViewControllerTest, BothWaysOutLeaveTheWholeStack) {
    struct Case {
        const char* button;
        Value reset;
    };
    for (const Case& c : {Case{"查看订单", Value::dictionary({{kTabbarIndex, 4}, {kSubIdentifier, "MyOrderViewController"}})},
                          Case{"返回首页", Value::dictionary({{kTabbarIndex, 0}})}}) {
        resets->clear();
        auto page = openAfterCheckout("42");
        EXPECT_TRUE(page->navigationItem()->hidesBackButton());
        ASSERT_TRUE(kit::Touch::tapText(*window, c.button));
        advance(1);
        ASSERT_EQ(resets->size(), 1u);
        EXPECT_EQ(resets->front(), c.reset);
        EXPECT_EQ(navigation->viewControllers().size(), 1u) << c.button;
    }
}

TEST_F(PaySuccesViewControllerTest, ShareSharesThePaidOrderAndHidesWithoutOne) {
    auto withoutOrder = openAfterCheckout("");
    EXPECT_TRUE(withoutOrder->shareButton()->isHidden());

    auto page = openAfterCheckout("42");
    EXPECT_FALSE(page->shareButton()->isHidden());
    ASSERT_TRUE(kit::Touch::tapText(*window, "分享订单"));
    advance(1);
    ASSERT_TRUE(page->shareView());
    EXPECT_EQ(page->shareView()->srouceDic(), Value::dictionary({{"c", "share.index"}, {"id", "42"}, {"type", "pay"}}));
    EXPECT_FALSE(page->shareView()->isHidden());
    EXPECT_EQ(page->shareView()->superview().get(), navigation->view().get());

    kit::Services::social()->configureWechat("wx4c1f97e2d05b6a38", "wechat-secret", "http://share.example/social");
    ASSERT_TRUE(kit::Touch::tap(*page->shareView()->wechatButton()));
    ASSERT_TRUE(waitFor([] { return kit::AlertAnswer::frontmost() != nullptr; }));
    ASSERT_TRUE(kit::AlertAnswer::byTitle("发送"));
    ASSERT_TRUE(waitFor([this] { return lastAlert()["message"] == Value(ShareView::successText); }));
    auto shared = kit::ServiceLog::shared().last("social.share");
    ASSERT_TRUE(shared);
    EXPECT_THAT(shared->arguments.description(), ::testing::HasSubstr("我在Kelvora全球购下单了"));
}

// The application's own shell: the tab bar of the storyboard with the home container on tab 0.
// Paying later (from the order list or detail on the user-centre tab, or a checkout from the cart
// tab) puts the page on another tab's stack than a checkout from the home does; the order list is
// shown from each.
TEST_F(PaySuccesViewControllerTest, LookingAtTheOrderEndsOnTheOrderListFromEveryTab) {
    logIn();
    kit::UserDefaults::standard().setObject("everLaunched", true);
    kelvora::registerMainStoryboard();
    auto shell = std::dynamic_pointer_cast<kit::TabBarController>(kit::Storyboard::main()->instantiateInitial());
    ASSERT_TRUE(shell);
    window->setRootViewController(shell);
    ASSERT_TRUE(waitForIdle());
    advance(kelvora::SpaceViewController::startImageSeconds + 1.0);  // the start screen has gone
    auto stack = [&](int tab) { return std::dynamic_pointer_cast<kit::NavigationController>(shell->viewControllers().at(tab)); };
    for (int tab : {0, 3, 4}) {
        SCOPED_TRACE("paid on tab " + std::to_string(tab));
        shell->setSelectedIndex(tab);
        auto own = stack(tab);
        own->pushViewController(kit::make<kit::ViewController>(), false);
        own->pushViewController(kit::make<kit::ViewController>(), false);
        auto page = kit::make<PaySuccesViewController>();
        own->pushViewController(page, true);
        advance(1);
        ASSERT_TRUE(kit::Touch::tap(*page->lookOrderButton()));
        advance(1);
        EXPECT_EQ(shell->selectedIndex(), 4);
        ASSERT_EQ(stack(4)->viewControllers().size(), 2u);
        EXPECT_EQ(stack(4)->topViewController()->typeName(), "MyOrderViewController");
        if (tab != 4) EXPECT_EQ(own->viewControllers().size(), 1u);
        stack(4)->popToRootViewController(false);
        advance(1);
    }
}
