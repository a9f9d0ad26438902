// The coupon share page against the local shop server: it shows the server's page, a share the
// platform took gives the coupon, a refused one does not, and a shopper not logged in is asked to.

#include "core/ZTNetRequest.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/services/ServiceLog.h"
#include "kit/services/Services.h"
#include "kit/ui/AlertAnswer.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/Touch.h"
#include "kit/ui/WebDocument.h"
#include "kit/ui/Window.h"
#include "ordering/couponWebViewController.h"
#include "shopserver/Database.h"
#include "tests/support/ActionProbe.h"
#include "tests/support/ShopFixture.h"

using namespace kelvora;
using kit::Value;

namespace {

class couponWebViewControllerTest : public ShopFixture {
protected:
    // Clearing the service log means each test's last("social.share") only sees shares made during
    // that test.
    couponWebViewControllerTest() {
        kit::Services::social()->configureWechat("wxf27fd0ec89ff1db0", "wechat-secret", "http://share.example/social");
        kit::ServiceLog::shared().clear();
    }

    // The title and coupon id are set by key before the page is put in the window, inside a
    // navigation controller. The page is returned so tests can read its dictionaries and web view.
    std::shared_ptr<couponWebViewController> open(const std::string& couponId) {
        auto page = kit::make<couponWebViewController>();
        page->setValueForKey("titleStr", "分享有礼");
        page->setValueForKey("couponsID", couponId);
        window->setRootViewController(kit::make<kit::NavigationController>(page));
        return page;
    }

    // Shares to WeChat friends and answers the platform's confirm screen; returns what follows.
    std::string shareToWechat(bool confirm) {
        EXPECT_TRUE(kit::Touch::tapText(*window, "微信好友"));
        return answerServicePrompt(confirm ? "发送" : "取消");
    }

    // Counts user_coupons rows for the fixture's userId; it stays 0 until the server grants a
    // coupon.
    long long coupons() {
        return server.database().queryOne("SELECT COUNT(*) AS n FROM user_coupons WHERE user_id = ?", {userId})["n"].integerValue();
    }
};

}  // namespace

// Loading fills sourceDic and couponDic, turns off the web view's scrolling and opens sourceDic's
// url for coupon 1. A confirmed share reports cpid "1", grants one coupon and shares text naming
// the coupon. A second confirmed share reports again but still leaves a count of 1.
TEST_F(couponWebViewControllerTest, ATakenShareGivesTheCouponOnce) {
    logIn();
    ActionProbe success(server, "coupon.couponShareSuccess");
    auto page = open("1");
    EXPECT_TRUE(kit::Touch::showsText(*window, "分享有礼"));
    ASSERT_TRUE(waitFor([&] { return page->sourceDic().isDictionary() && page->couponDic().isDictionary(); }));
    EXPECT_FALSE(page->couponWebView()->scrollView()->isScrollEnabled());
    ASSERT_TRUE(waitFor([&] { return !page->couponWebView()->URL().empty(); }));
    EXPECT_EQ(page->couponWebView()->URL(), page->sourceDic()["url"].stringValue());
    EXPECT_NE(page->couponWebView()->URL().find("type=coupon&id=1"), std::string::npos);

    EXPECT_EQ(shareToWechat(true), "分享成功");
    ASSERT_TRUE(waitFor([&] { return success.count() == 1; }));
    // Waiting for idle after the report lets the request that grants the coupon finish before the
    // rows are counted.
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(success.last()["cpid"], Value("1"));
    EXPECT_EQ(coupons(), 1);
    auto share = kit::ServiceLog::shared().last("social.share");
    ASSERT_TRUE(share);
    EXPECT_NE(share->arguments["text"].stringValue().find("新人专享券"), std::string::npos);

    // Answers the success alert with 确定 so the share button can be tapped again.
    kit::AlertAnswer::byTitle("确定");
    EXPECT_EQ(shareToWechat(true), "分享成功");
    ASSERT_TRUE(waitFor([&] { return success.count() == 2; }));
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(coupons(), 1);
}

// The coupon's picture fits the page: nothing runs off the right edge of the screen.
TEST_F(couponWebViewControllerTest, ThePagesPictureFitsTheScreensWidth) {
    auto page = open("1");
    ASSERT_TRUE(waitFor([&] { return page->couponWebView()->document() != nullptr; }));
    ASSERT_TRUE(waitForIdle());
    const kit::WebDocument& document = *page->couponWebView()->document();
    EXPECT_GT(document.size().height, 120) << "the picture arrived";
    EXPECT_LE(document.size().width, page->couponWebView()->frame().width());
}

// Cancelling on the platform's screen makes the page show 分享失败, sends no success report and grants
// no coupon.
TEST_F(couponWebViewControllerTest, ARefusedShareGivesNothing) {
    logIn();
    ActionProbe success(server, "coupon.couponShareSuccess");
    auto page = open("1");
    ASSERT_TRUE(waitFor([&] { return page->sourceDic().isDictionary(); }));
    EXPECT_EQ(shareToWechat(false), "分享失败");
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(success.count(), 0u);
    EXPECT_EQ(coupons(), 0);
}

TEST_F(couponWebViewControllerTest, WithoutALoginTheShareButtonsAskForOne) {
    // The login scene is registered as a plain view controller so that the page the share button
    // presents can be built. The test only checks that something is presented and that no share
    // reaches the social service.
    kit::Storyboard::main()->registerScene("UserVC", [] { return kit::make<kit::ViewController>(); });
    auto page = open("1");
    ASSERT_TRUE(waitFor([&] { return page->sourceDic().isDictionary(); }));
    ASSERT_TRUE(kit::Touch::tapText(*window, "微信好友"));
    EXPECT_TRUE(window->rootViewController()->presentedViewController());
    EXPECT_FALSE(kit::ServiceLog::shared().last("social.share"));
}
