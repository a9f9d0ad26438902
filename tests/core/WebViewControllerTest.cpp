/*
 * Exercises WebViewController as a screen. It puts a web view at the root of its view and injects
 * a bridge script, as a user script on newer systems or by evaluation on older ones. It loads an
 * about:blank viewport document before the page address. It intercepts "kelvora:" links that carry
 * percent-escaped JSON and pushes a goods scene for them, and it offers a share sheet for
 * activities. The fixture registers the controller and a GoodsDetailViewController scene on the
 * main storyboard and resets the shared URL cache around each test. Each test opens a page with
 * openPage and then waits with waitForPage or advances the clock.
 */
#include "core/WebViewController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/ShareView.h"
#include "app/MainStoryboard.h"
#include "tests/support/StandInViewController.h"
#include "core/ZTNetRequest.h"
#include "kit/foundation/PercentEscape.h"
#include "kit/foundation/RunLoop.h"
#include "kit/net/URLCache.h"
#include "kit/ui/ActivityIndicator.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/Device.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/Touch.h"
#include "kit/ui/WebView.h"
#include "kit/ui/Window.h"
#include "tests/support/ShopFixture.h"

using kelvora::WebViewController;
using Strings = std::vector<std::string>;

class WebViewControllerTest : public ShopFixture {
protected:
    // The shared URL cache is reset first so that a page fetched by an earlier test is not
    // reported here as a cache hit. The destructor resets it again for the tests that follow. The
    // goods scene is registered under its name so that a pushed goods screen can be recognised by
    // sceneName.
    WebViewControllerTest() {
        kit::URLCache::shared().reset();
        auto storyboard = kit::Storyboard::main();
        storyboard->registerScene<WebViewController>("WebViewController");
        storyboard->registerScene("GoodsDetailViewController", [] {
            return kit::make<kelvora::StandInViewController>("GoodsDetailViewController");
        });
        // waitForPage compares the web view's URL with this exact string, so the query must stay
        // the same as the address the web view reports once it has loaded.
        pageAddress = server.endpoint() + "?c=special.spec&special_id=3&token=abc";
    }
    ~WebViewControllerTest() override { kit::URLCache::shared().reset(); }

    // Opens the scene as the root of a navigation stack in the window, as an opener sets it up.
    std::shared_ptr<WebViewController> openPage(const std::string& activityID = "", bool noShareButton = false) {
        // Title, address, activity ID and the share switch are all set before the page goes into a
        // navigation stack. Each call replaces the fixture's navigation, so the previous stack and
        // its page keep only the references a test holds.
        auto page = kit::Storyboard::main()->instantiateAs<WebViewController>("WebViewController");
        page->setTitleStr("活动");
        page->setUrlString(pageAddress);
        page->setActivityID(activityID);
        page->setIsNoShareButton(noShareButton);
        navigation = kit::make<kit::NavigationController>(page);
        window->setRootViewController(navigation);
        return page;
    }
    bool waitForPage(const std::shared_ptr<WebViewController>& page) {
        // Both conditions are needed. The URL must equal the page address, which rules out the
        // about:blank step, and loading must have stopped, which rules out a page still in flight.
        return waitFor([&] { return page->webview()->URL() == pageAddress && !page->webview()->isLoading(); });
    }
    // Builds an in-app link the way a page would send it: "kelvora:" followed by the
    // percent-escaped JSON text, for example the escaped form of {"type":"goods","value":"123"}.
    static std::string link(const std::string& json) { return "kelvora:" + kit::PercentEscape::escape(json); }
    // Matches the text anywhere within any line of the fixture's log, not only at the start of a
    // line.
    bool logged(const std::string& text) const {
        auto lines = logLines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    std::string pageAddress;
    std::shared_ptr<kit::NavigationController> navigation;
};

// On system 9.3 the modern web view is used. It is the first subview, fills the bounds, and
// carries the bridge as its only user script, injected at document end and for the main frame
// only. The shared URL cache gets a memory capacity of 1u << 20, which is 1048576 bytes.
TEST_F(WebViewControllerTest, ModernWebViewInjectsTheBridgeAndLoadsTheViewportThenThePage) {
    kit::Device::current().setSystemVersion("9.3");
    auto page = openPage();
    auto web = page->webview();
    ASSERT_NE(web, nullptr);
    EXPECT_FALSE(page->usesLegacyWebView());
    EXPECT_EQ(page->view()->subviews().front(), web);
    EXPECT_EQ(web->frame(), page->view()->bounds());
    EXPECT_EQ(page->navigationItem()->title(), "活动");
    ASSERT_EQ(web->userScripts().size(), 1u);
    EXPECT_EQ(web->userScripts()[0].source, WebViewController::bridgeScript());
    EXPECT_NE(WebViewController::bridgeScript().find("kelvora:"), std::string::npos);
    EXPECT_EQ(web->userScripts()[0].injectionTime, kit::UserScriptInjectionTime::AtDocumentEnd);
    EXPECT_TRUE(web->userScripts()[0].forMainFrameOnly);
    EXPECT_EQ(kit::URLCache::shared().memoryCapacity(), 1u << 20);

    // The viewport document is the first load: the spinner shows, then hides when it ends.
    EXPECT_TRUE(page->activity()->isHidden());
    // The spinner is still hidden before this turn of the main run loop. The turn starts the first
    // load, which shows and animates it.
    kit::RunLoop::main().runOnce();
    EXPECT_FALSE(page->activity()->isHidden());
    EXPECT_TRUE(page->activity()->isAnimating());
    ASSERT_TRUE(waitForPage(page));
    EXPECT_TRUE(page->activity()->isHidden());
    // The modern path loads two documents in order and injects only the bridge; it evaluates no
    // script at all.
    EXPECT_EQ(web->loadedAddresses(), (Strings{"about:blank", pageAddress}));
    EXPECT_EQ(web->injectedScripts(), (Strings{WebViewController::bridgeScript()}));
    EXPECT_TRUE(web->evaluatedScripts().empty());  // no "myFunction();" in this generation
    EXPECT_FALSE(logged(WebViewController::cacheHitLogLine));

    // The page was fetched once through the shared cache: a second screen finds it there.
    auto again = openPage();
    EXPECT_TRUE(logged(WebViewController::cacheHitLogLine));
    EXPECT_TRUE(waitForPage(again));
}

// On 7.1 the legacy web view gets no user scripts. The bridge is evaluated once, with an empty
// document URL because nothing has loaded yet. Then "myFunction();" runs after each finished load,
// once for about:blank and once for the page, which makes three evaluations in all.
TEST_F(WebViewControllerTest, LegacyWebViewEvaluatesTheBridgeOnceAndMyFunctionAfterEachLoad) {
    kit::Device::current().setSystemVersion("7.1");
    auto page = openPage();
    auto web = page->webview();
    EXPECT_TRUE(page->usesLegacyWebView());
    EXPECT_TRUE(web->userScripts().empty());
    ASSERT_TRUE(waitForPage(page));
    const auto& evaluated = web->evaluatedScripts();
    ASSERT_EQ(evaluated.size(), 3u);
    EXPECT_EQ(evaluated[0].source, WebViewController::bridgeScript());
    EXPECT_EQ(evaluated[0].documentURL, "");  // before any page has loaded
    EXPECT_EQ(evaluated[1].source, "myFunction();");
    EXPECT_EQ(evaluated[1].documentURL, "about:blank");
    EXPECT_EQ(evaluated[2].source, "myFunction();");
    EXPECT_EQ(evaluated[2].documentURL, pageAddress);
}

TEST_F(WebViewControllerTest, NavigationDecisionsForPagesAndInAppLinks) {
    // Only an http address is loaded by the web view; a kelvora: link never is. A link pushes the
    // goods scene only when its escaped text decodes as UTF-8 into a JSON object that has a type,
    // whatever that type is. The value, given as text or as a number, is handed over as text under
    // goodID. Without a value, no goodID is handed.
    struct Case {
        std::string name;
        std::string address;
        bool loads;         // the web view goes there
        bool opensGoods;    // the goods page is pushed
        std::string goodID; // handed to the goods page; "" hands none
    };
    const std::vector<Case> cases = {
        {"http page", server.endpoint() + "?c=member.protocol", true, false, ""},
        {"goods link", link(R"({"type":"goods","value":"123"})"), false, true, "123"},
        {"any type", link(R"({"type":"video","value":"88"})"), false, true, "88"},
        {"numeric value", link(R"({"type":"goods","value":123})"), false, true, "123"},
        {"missing value", link(R"({"type":"goods"})"), false, true, ""},
        {"broken JSON", link(R"({"type":"goods","value":)"), false, false, ""},
        {"not JSON at all", "kelvora:open-goods-5", false, false, ""},
        {"no type", link(R"({"value":"5"})"), false, false, ""},
        {"not an object", link(R"(["goods","5"])"), false, false, ""},
        {"escapes that are not UTF-8", "kelvora:%7B%22type%22%3A%22%FF%22%7D", false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh page for each case keeps one case's push from leaving the stack changed for the
        // next.
        auto page = openPage();
        ASSERT_TRUE(waitForPage(page));
        page->webview()->followLink(c.address);
        // Only loading cases wait for the new URL. The 0.5 s advance then lets any push end before
        // the top controller is read.
        if (c.loads) EXPECT_TRUE(waitFor([&] { return page->webview()->URL() == c.address; }));  // fetched
        advance(0.5);  // a push ends
        // A link that is not loaded leaves the web view on the page address.
        EXPECT_EQ(page->webview()->URL(), c.loads ? c.address : pageAddress);
        auto top = navigation->topViewController();
        if (!c.opensGoods) {
            EXPECT_EQ(top, page);
            continue;
        }
        auto goods = std::dynamic_pointer_cast<kelvora::StandInViewController>(top);
        ASSERT_NE(goods, nullptr);
        EXPECT_EQ(goods->sceneName(), "GoodsDetailViewController");
        // The flag is read on the page itself after it pushed the goods screen.
        EXPECT_TRUE(page->hidesBottomBarWhenPushed());
        if (c.goodID.empty()) {
            EXPECT_FALSE(goods->handedValues().has("goodID"));
        } else {
            EXPECT_EQ(goods->handedValues()["goodID"], kit::Value(c.goodID));
        }
    }
}

// Setting isNoShareButton removes the right button. Otherwise the button is there for any activity
// ID. Taps with the IDs "", "abc" and "0" open no sheet and log the ID after "_activityID======",
// while "12" opens one.
TEST_F(WebViewControllerTest, ShareButtonShowsUnlessSwitchedOffAndSharesOnlyActivities) {
    auto without = openPage("12", true);
    // Reading view() loads the view, so the navigation item is filled in before its right button
    // is checked.
    without->view();
    EXPECT_EQ(without->navigationItem()->rightBarButtonItem(), nullptr);

    for (const char* activityID : {"", "abc", "0"}) {
        SCOPED_TRACE(activityID);
        auto page = openPage(activityID);
        advance(0.1);
        auto share = page->navigationItem()->rightBarButtonItem();
        ASSERT_NE(share, nullptr);
        ASSERT_NE(share->view(), nullptr);
        EXPECT_TRUE(kit::Touch::tap(*share->view()));
        EXPECT_EQ(page->shareView(), nullptr);
        EXPECT_TRUE(logged("_activityID======" + std::string(activityID)));
    }

    auto page = openPage("12");
    advance(0.1);
    auto share = page->navigationItem()->rightBarButtonItem();
    EXPECT_FALSE(share->image().isNull());
    ASSERT_TRUE(kit::Touch::tap(*share->view()));
    auto sheet = page->shareView();
    ASSERT_NE(sheet, nullptr);
    // The sheet is added to the navigation controller's view rather than the page's. It names the
    // page as its presenting controller and carries c share.index, the activity ID and type
    // activity.
    EXPECT_EQ(sheet->superview(), navigation->view());
    EXPECT_EQ(sheet->presentingController(), page);
    EXPECT_EQ(sheet->srouceDic(),
              kit::Value::dictionary({{"c", "share.index"}, {"id", "12"}, {"type", "activity"}}));
    EXPECT_FALSE(sheet->isHidden());
    sheet->hide();
    advance(0.2);
    // After hide and 0.2 s, a second tap shows the same sheet object again instead of making a new
    // one.
    ASSERT_TRUE(kit::Touch::tap(*share->view()));
    EXPECT_EQ(page->shareView(), sheet);  // the one sheet is reused
    EXPECT_FALSE(sheet->isHidden());

    // The sheet holds its screen weakly: closing the stack frees the page.
    std::weak_ptr<WebViewController> weakPage = page;
    page.reset();
    share.reset();
    sheet.reset();
    window->setRootViewController(kit::make<kit::ViewController>());
    navigation.reset();
    advance(1);
    EXPECT_TRUE(weakPage.expired());
}

// An opener may set the fields by key. The number 7 given for activityID reads back as the text
// "7". An empty titleStr leaves the title already set on the navigation item instead of clearing
// it.
TEST_F(WebViewControllerTest, OpenersHandOverByKeyAndAnEmptyTitleKeepsTheScenes) {
    auto page = kit::Storyboard::main()->instantiateAs<WebViewController>("WebViewController");
    page->navigationItem()->setTitle("网页");
    EXPECT_TRUE(page->setValueForKey("_urlString", kit::Value(pageAddress)));
    EXPECT_TRUE(page->setValueForKey("activityID", kit::Value(7)));
    EXPECT_TRUE(page->setValueForKey("isNoShareButton", kit::Value(true)));
    EXPECT_TRUE(page->setValueForKey("titleStr", kit::Value("")));
    EXPECT_EQ(page->activityID(), "7");
    EXPECT_TRUE(page->isNoShareButton());
    navigation = kit::make<kit::NavigationController>(page);
    window->setRootViewController(navigation);
    EXPECT_EQ(page->navigationItem()->title(), "网页");
    EXPECT_TRUE(waitForPage(page));
}

TEST_F(WebViewControllerTest, MainStoryboardHasTheWebPageAndAGoodsPage) {
    // Removing every storyboard also drops the fixture's registrations, so what is found
    // afterwards comes only from registerMainStoryboard.
    kit::Storyboard::removeAll();
    kelvora::registerMainStoryboard();
    auto storyboard = kit::Storyboard::main();
    EXPECT_NE(storyboard->instantiateAs<WebViewController>("WebViewController"), nullptr);
    EXPECT_TRUE(storyboard->hasScene("GoodsDetailViewController"));
}
