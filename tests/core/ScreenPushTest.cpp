// How screens open a scene by its identifier: the values handed over, the opener's bottom bar as
// asked, and the cases in which nothing is pushed and the opener is left as it was.

#include "core/ScreenPush.h"

#include <gtest/gtest.h>

#include "core/ActivityPage.h"
#include "core/CustomerServicePage.h"
#include "core/GoodsPage.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/Window.h"
#include "tests/support/ShopFixture.h"
#include "tests/support/StandInViewController.h"

using kelvora::ScreenPush;
using kelvora::StandInViewController;
using kit::Value;

class ScreenPushTest : public ShopFixture {
protected:
    ScreenPushTest() {
        opener = kit::make<kit::ViewController>();
        stack = kit::make<kit::NavigationController>(opener);
        window->setRootViewController(stack);
        kit::Storyboard::main()->registerScene(kStoreScene, [] {
            return std::static_pointer_cast<kit::ViewController>(kit::make<StandInViewController>(kStoreScene));
        });
    }

    static constexpr const char* kStoreScene = "ShopDetailsViewController";
    std::shared_ptr<kit::ViewController> opener;
    std::shared_ptr<kit::NavigationController> stack;
};

// Both bar settings are tried. Each pass first sets the opener's flag to false, so a true
// afterwards can only come from push.
TEST_F(ScreenPushTest, PushesTheSceneWithItsValuesAndHidesTheBottomBarAsAsked) {
    for (bool hides : {true, false}) {
        SCOPED_TRACE(hides);
        opener->setHidesBottomBarWhenPushed(false);
        Value store = Value::dictionary({{"store_id", "7"}});
        // Both values are handed over as given, including the nested dictionary, and push returns
        // the screen it put on top.
        auto screen = ScreenPush::push(*opener, kStoreScene, {{"sourceDic", store}, {"activityID", "3"}}, hides);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(stack->topViewController(), screen);
        auto standIn = std::dynamic_pointer_cast<StandInViewController>(screen);
        ASSERT_NE(standIn, nullptr);
        EXPECT_EQ(standIn->handedValues()["sourceDic"]["store_id"].text(), "7");
        EXPECT_EQ(standIn->handedValues()["activityID"].text(), "3");
        EXPECT_EQ(opener->hidesBottomBarWhenPushed(), hides);
        // Pops without animation and advances the clock, so the next pass starts again from a
        // one-screen stack.
        stack->popToRootViewController(false);
        advance(1);
    }
}

TEST_F(ScreenPushTest, WithoutAStackOrASceneNothingIsPushedAndTheOpenerKeepsItsBar) {
    auto loose = kit::make<kit::ViewController>();
    // Each case reports whether anything was pushed and names the controller whose bottom-bar flag
    // must stay false.
    struct Case {
        const char* name;
        std::function<bool()> open;  // true when something was pushed
        std::shared_ptr<kit::ViewController> screen;
    };
    for (const Case& c : {
             // Neither the unknown scene, the unregistered goods and web page scenes, nor an
             // opener outside any stack may push. The stack keeps its single screen in every case.
             Case{"scene missing", [&] { return ScreenPush::push(*opener, "NoSuchScene") != nullptr; }, opener},
             Case{"goods scene missing", [&] { return kelvora::GoodsPage::open(*opener, "1"); }, opener},
             Case{"web page scene missing", [&] { return kelvora::ActivityPage::open(*opener, "http://x/") != nullptr; }, opener},
             Case{"opener in no stack", [&] { return ScreenPush::push(*loose, kStoreScene) != nullptr; }, loose},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.open());
        EXPECT_FALSE(c.screen->hidesBottomBarWhenPushed());
        EXPECT_EQ(stack->viewControllers().size(), 1u);
    }
}

TEST_F(ScreenPushTest, CustomerServiceWithoutItsSceneLeavesTheOpenerAsItWas) {
    logIn();
    // Opened only after logging in. The wait for idle lets any asynchronous step finish before the
    // opener and the stack are checked.
    kelvora::CustomerServicePage::open(opener);
    ASSERT_TRUE(waitForIdle());
    EXPECT_FALSE(opener->hidesBottomBarWhenPushed());
    EXPECT_EQ(stack->viewControllers().size(), 1u);
    EXPECT_EQ(stack->presentedViewController(), nullptr);
}

TEST_F(ScreenPushTest, TheActivityPageCarriesItsTitleAndAnActivityIdOnlyWhenThereIsOne) {
    kit::Storyboard::main()->registerScene(kelvora::ActivityPage::sceneName, [] {
        auto page = kit::make<StandInViewController>(kelvora::ActivityPage::sceneName);
        page->acceptKeys({"titleStr", "urlString"});
        return std::static_pointer_cast<kit::ViewController>(page);
    });
    struct Case {
        std::string address;
        std::string activityID;
    };
    // A plain address goes with no activity id, and the theme address built for 7 goes with id 7.
    // Only the second case may carry an activityID value.
    for (const Case& c : {Case{"http://127.0.0.1/page.html", ""}, Case{kelvora::ActivityPage::themeAddress("7"), "7"}}) {
        SCOPED_TRACE(c.address);
        auto page = std::dynamic_pointer_cast<StandInViewController>(kelvora::ActivityPage::open(*opener, c.address, c.activityID));
        ASSERT_NE(page, nullptr);
        // The title handed over is the same fixed text for both addresses.
        EXPECT_EQ(page->handedValues()["titleStr"].text(), "活动");
        EXPECT_EQ(page->handedValues()["urlString"].text(), c.address);
        EXPECT_EQ(page->handedValues().has("activityID"), !c.activityID.empty());
        EXPECT_EQ(page->handedValues()["activityID"].text(), c.activityID);
        stack->popToRootViewController(false);
        advance(1);
    }
}
