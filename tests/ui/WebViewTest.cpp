/*
 * Checks the web view's load cycle with a recording delegate and a table-backed loader: each load
 * asks the delegate's navigation decision, starts, and then commits or fails at a later run-loop
 * turn. The fixture gives a fresh 320x480 web view its RecordingDelegate. turn() drains the main
 * loop, while runOnce lets a test look at the states in between. Through TableLoader, documents
 * arrive in posted tasks and pictures arrive only when the test calls deliverPictures, so the
 * layout can be compared before and after a picture.
 */
#include "kit/ui/WebView.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <utility>
#include <string>
#include <vector>

#include "UiTestScope.h"
#include "kit/foundation/RunLoop.h"
#include "kit/ui/Make.h"
#include "kit/ui/WebResourceLoader.h"

namespace {

using kit::WebNavigationPolicy;
using Strings = std::vector<std::string>;

// Records every call; answers each decision with the policy its rule gives, at once or later.
class RecordingDelegate : public kit::WebViewDelegate {
public:
    // Logs "decide <url>", adding " (link)" for clicked links. With holdDecisions set, the handler
    // is kept for the test to answer later; otherwise any "app:" address is cancelled and every
    // other one allowed.
    void decidePolicyForNavigation(kit::WebView&, const kit::URLRequest& request, kit::WebNavigationType type,
                                   DecisionHandler handler) override {
        events.push_back("decide " + request.url + (type == kit::WebNavigationType::LinkClicked ? " (link)" : ""));
        if (holdDecisions) {
            held.push_back(std::move(handler));
            return;
        }
        handler(request.url.starts_with("app:") ? WebNavigationPolicy::Cancel : WebNavigationPolicy::Allow);
    }
    void didStartLoad(kit::WebView&) override { events.push_back("start"); }
    void didFinishLoad(kit::WebView& web) override { events.push_back("finish " + web.URL()); }
    void didFailLoad(kit::WebView&, const std::string& error) override { events.push_back("fail " + error); }

    bool holdDecisions = false;
    // Kept in the order the decisions were asked, so held[0] belongs to the first load.
    std::vector<DecisionHandler> held;
    Strings events;
};

// Serves pages and pictures from tables, answering at a later turn as a network would.
class TableLoader : public kit::WebResourceLoader {
public:
    // A missing address still answers, with ok false and a "no page at" body that the web view
    // reports as the failure text. Posting makes every answer arrive at a later turn, never within
    // the call.
    void loadDocument(const kit::URLRequest& request, DocumentHandler handler) override {
        auto found = pages.find(request.url);
        bool ok = found != pages.end();
        std::string body = ok ? found->second : "no page at " + request.url;
        kit::RunLoop::main().post([handler, ok, body] { handler(ok, body); });
    }
    // Pictures wait until the test delivers them.
    void loadImage(const std::string& url, ImageHandler handler) override {
        askedPictures.push_back(url);
        auto found = pictures.find(url);
        kit::Image image = found == pictures.end() ? kit::Image() : found->second;
        pending.push_back([handler, image] { handler(image); });
    }
    void deliverPictures() {
        // exchange empties the queue before the handlers run, so pictures asked for during
        // delivery wait for the next call.
        for (auto& deliver : std::exchange(pending, {})) deliver();
    }
    std::vector<std::function<void()>> pending;
    std::map<std::string, std::string> pages;
    std::map<std::string, kit::Image> pictures;
    Strings askedPictures;
};

class WebViewTest : public ::testing::Test {
protected:
    // The body runs after all members exist, so both web and delegate are ready here.
    WebViewTest() { web->setDelegate(delegate); }
    // Runs turns until nothing is left, so a whole load finishes in one call.
    static void turn() { kit::RunLoop::main().drain(); }

    kit::testing::UiTestScope scope;
    std::shared_ptr<kit::WebView> web = kit::make<kit::WebView>(kit::Rect{0, 0, 320, 480});
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

// Scripts are added end-time first, yet the start-time one is injected first.
TEST_F(WebViewTest, LoadsAskFirstThenCommitAtALaterTurnWithTheUserScriptsInjected) {
    web->addUserScript({"bridge()", kit::UserScriptInjectionTime::AtDocumentEnd, true});
    web->addUserScript({"early()", kit::UserScriptInjectionTime::AtDocumentStart, true});
    web->loadHTMLString("<p>hi</p>");
    EXPECT_TRUE(delegate->events.empty());  // never within the call
    // One turn asks the decision and starts the load, but nothing is committed yet.
    kit::RunLoop::main().runOnce();
    EXPECT_EQ(delegate->events, (Strings{"decide about:blank", "start"}));
    EXPECT_TRUE(web->isLoading());
    EXPECT_TRUE(web->loadedAddresses().empty());
    turn();
    EXPECT_FALSE(web->isLoading());
    EXPECT_EQ(web->URL(), "about:blank");
    EXPECT_EQ(web->documentHTML(), "<p>hi</p>");
    EXPECT_EQ(web->injectedScripts(), (Strings{"early()", "bridge()"}));

    // No resource loader is set, and the page commits with empty HTML.
    web->loadRequest({"http://127.0.0.1/page", kit::URLRequestCachePolicy::ReturnCacheDataElseLoad, 60});
    turn();
    EXPECT_EQ(web->URL(), "http://127.0.0.1/page");
    EXPECT_EQ(web->documentHTML(), "");
    EXPECT_EQ(web->injectedScripts(), (Strings{"early()", "bridge()"}));  // again, in the new document
    EXPECT_EQ(web->loadedAddresses(), (Strings{"about:blank", "http://127.0.0.1/page"}));
    // Each evaluated script records the address of the document it ran in.
    web->evaluateJavaScript("myFunction();");
    ASSERT_EQ(web->evaluatedScripts().size(), 1u);
    EXPECT_EQ(web->evaluatedScripts()[0].documentURL, "http://127.0.0.1/page");
    EXPECT_EQ(delegate->events.back(), "finish http://127.0.0.1/page");
}

// The link is decided while /a loads; its cancellation neither interrupts that load nor commits
// anything.
TEST_F(WebViewTest, CancelledLinkLeavesTheDocumentAndTheLoadInProgressAlone) {
    web->loadRequest({"http://127.0.0.1/a"});
    web->followLink("app:open");  // cancelled while the page still loads
    turn();
    EXPECT_EQ(web->loadedAddresses(), (Strings{"http://127.0.0.1/a"}));
    EXPECT_EQ(web->cancelledAddresses(), (Strings{"app:open"}));
    web->followLink("app:again");
    turn();
    EXPECT_EQ(web->URL(), "http://127.0.0.1/a");
    EXPECT_EQ(delegate->events, (Strings{"decide http://127.0.0.1/a", "start", "decide app:open (link)",
                                         "finish http://127.0.0.1/a", "decide app:again (link)"}));
}

// Both loads wait on held handlers, so the first turn commits nothing. Answering the second while
// the first is loading ends the first with "fail cancelled" and starts again.
TEST_F(WebViewTest, DecisionsCountOnceAndANewerLoadSupersedesTheOlder) {
    delegate->holdDecisions = true;
    web->loadRequest({"http://127.0.0.1/first"});
    web->loadRequest({"http://127.0.0.1/second"});
    turn();
    EXPECT_TRUE(web->loadedAddresses().empty());  // nothing happens before the answers
    ASSERT_EQ(delegate->held.size(), 2u);
    delegate->held[0](WebNavigationPolicy::Allow);
    delegate->held[0](WebNavigationPolicy::Allow);  // a second answer is ignored
    delegate->held[1](WebNavigationPolicy::Allow);  // replaces the first while it loads
    turn();
    EXPECT_EQ(web->loadedAddresses(), (Strings{"http://127.0.0.1/second"}));
    EXPECT_EQ(delegate->events,
              (Strings{"decide http://127.0.0.1/first", "decide http://127.0.0.1/second", "start", "fail cancelled",
                       "start", "finish http://127.0.0.1/second"}));

    // With no delegate nothing is asked, so even an "app:" link commits.
    web->setDelegate({});  // without a delegate everything loads
    web->followLink("app:free");
    turn();
    EXPECT_EQ(web->URL(), "app:free");
}

// Stopping before the first turn means the decision is never asked and no event is logged.
TEST_F(WebViewTest, StopLoadingDropsTheLoadAndAGoneViewIgnoresItsDecision) {
    web->loadRequest({"http://127.0.0.1/unasked"});
    web->stopLoading();  // before the delegate was even asked
    turn();
    EXPECT_TRUE(delegate->events.empty());
    web->loadRequest({"http://127.0.0.1/slow"});
    kit::RunLoop::main().runOnce();
    // Stopping after the load has started reports "fail cancelled" and commits nothing.
    web->stopLoading();
    turn();
    EXPECT_TRUE(web->loadedAddresses().empty());
    EXPECT_EQ(delegate->events, (Strings{"decide http://127.0.0.1/slow", "start", "fail cancelled"}));

    delegate->holdDecisions = true;
    web->loadRequest({"http://127.0.0.1/late"});
    kit::RunLoop::main().runOnce();
    ASSERT_EQ(delegate->held.size(), 1u);
    // The view is released while its decision is still held; the test only requires that the late
    // answer and the next turn complete.
    web.reset();
    delegate->held.back()(WebNavigationPolicy::Allow);  // the view is gone: nothing to do
    turn();
}

TEST_F(WebViewTest, APageByAddressIsFetchedLaidOutAndGrowsWithItsPictures) {
    auto loader = std::make_shared<TableLoader>();
    loader->pages["http://shop.test/a/page"] =
        "<html><head><title>周末特惠</title><style>h1{font-size:24px}</style></head><body>"
        "<h1>母亲节感恩特惠</h1><img src=\"../pic.png\"><img src=\"file:///etc/passwd\"><p>精选好物</p></body></html>";
    loader->pictures["http://shop.test/pic.png"] = kit::Image::withColor(kit::Color::redColor(), {300, 200});
    web->setResourceLoader(loader);
    web->loadRequest({"http://shop.test/a/page"});
    turn();
    ASSERT_TRUE(web->document());
    EXPECT_EQ(delegate->events.back(), "finish http://shop.test/a/page");
    EXPECT_EQ(web->documentHTML(), loader->pages["http://shop.test/a/page"]);
    EXPECT_EQ(web->document()->title(), "周末特惠");
    EXPECT_NE(web->pageView()->displayedText().find("母亲节感恩特惠"), std::string::npos);
    EXPECT_NE(web->pageView()->displayedText().find("精选好物"), std::string::npos);
    // Only the http picture is fetched, resolved against the page's address.
    EXPECT_EQ(loader->askedPictures, (Strings{"http://shop.test/pic.png"}));
    // The picture's arrival lays the page out again: it grows to hold the picture.
    double before = web->document()->size().height;
    // Before the picture arrives, the document has some height, and the scroll view's content
    // matches it.
    EXPECT_GT(before, 0);
    EXPECT_EQ(web->scrollView()->contentSize().height, before);
    // The picture is 300x200. Delivering it lays the page out again at once, and the document
    // height, the scroll content and the page view's frame all take the new value.
    loader->deliverPictures();
    double after = web->document()->size().height;
    EXPECT_GT(after, before + 150);  // the picture replaces the empty line it stood on
    EXPECT_EQ(web->scrollView()->contentSize().height, after);
    EXPECT_EQ(web->pageView()->frame().height(), after);
}

// The body has no margin and each block is 40 high: first link y 0..40, second link 40..80,
// paragraph 80..120.
TEST_F(WebViewTest, ATappedLinkGoesThroughTheNavigationDecision) {
    auto loader = std::make_shared<TableLoader>();
    loader->pages["http://shop.test/list"] =
        "<body style=\"margin:0\"><a id=\"in\" href=\"app:goods?1\" style=\"display:block;height:40px\">商品一</a>"
        "<a href=\"next\" style=\"display:block;height:40px\">下一页</a><p style=\"height:40px\">说明</p></body>";
    loader->pages["http://shop.test/next"] = "<p>第二页</p>";
    web->setResourceLoader(loader);
    web->loadRequest({"http://shop.test/list"});
    turn();
    ASSERT_TRUE(web->document());
    auto links = web->document()->links();
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0].address, "app:goods?1");
    // The relative "next" resolves against the page's address.
    EXPECT_EQ(links[1].address, "http://shop.test/next");

    delegate->events.clear();
    // tapAt reports whether a link was hit; {20, 100} lies in the paragraph.
    EXPECT_FALSE(web->pageView()->tapAt({20, 100}));  // the paragraph is no link
    // The tapped link goes through the decision as a clicked link, and its "app:" address is
    // cancelled.
    EXPECT_TRUE(web->pageView()->tapAt(links[0].frame.center()));
    turn();
    EXPECT_EQ(delegate->events, (Strings{"decide app:goods?1 (link)"}));  // cancelled: the page stays
    EXPECT_EQ(web->URL(), "http://shop.test/list");

    web->pageView()->tapAt(links[1].frame.center());
    turn();
    EXPECT_EQ(web->URL(), "http://shop.test/next");
    EXPECT_NE(web->pageView()->displayedText().find("第二页"), std::string::npos);
}

// An empty table has no pages, so the loader's "no page at" text becomes the failure; nothing is
// committed and loading stops.
TEST_F(WebViewTest, APageThatCannotBeFetchedFailsAndCommitsNothing) {
    web->setResourceLoader(std::make_shared<TableLoader>());
    web->loadRequest({"http://shop.test/missing"});
    turn();
    EXPECT_TRUE(web->loadedAddresses().empty());
    EXPECT_FALSE(web->isLoading());
    EXPECT_EQ(delegate->events, (Strings{"decide http://shop.test/missing", "start", "fail no page at http://shop.test/missing"}));
}

}  // namespace
