#include "kit/ui/WebView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestScope.h"
#include "kit/foundation/RunLoop.h"
#include "kit/ui/Make.h"

namespace {

using kit::WebNavigationPolicy;
using Strings = std::vector<std::string>;

// Records every call; answers each decision with the policy its rule gives, at once or later.
class RecordingDelegate : public kit::WebViewDelegate {
public:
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
    std::vector<DecisionHandler> held;
    Strings events;
};

class WebViewTest : public ::testing::Test {
protected:
    WebViewTest() { web->setDelegate(delegate); }
    static void turn() { kit::RunLoop::main().drain(); }

    kit::testing::UiTestScope scope;
    std::shared_ptr<kit::WebView> web = kit::make<kit::WebView>(kit::Rect{0, 0, 320, 480});
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

TEST_F(WebViewTest, LoadsAskFirstThenCommitAtALaterTurnWithTheUserScriptsInjected) {
    web->addUserScript({"bridge()", kit::UserScriptInjectionTime::AtDocumentEnd, true});
    web->addUserScript({"early()", kit::UserScriptInjectionTime::AtDocumentStart, true});
    web->loadHTMLString("<p>hi</p>");
    EXPECT_TRUE(delegate->events.empty());  // never within the call
    kit::RunLoop::main().runOnce();
    EXPECT_EQ(delegate->events, (Strings{"decide about:blank", "start"}));
    EXPECT_TRUE(web->isLoading());
    EXPECT_TRUE(web->loadedAddresses().empty());
    turn();
    EXPECT_FALSE(web->isLoading());
    EXPECT_EQ(web->URL(), "about:blank");
    EXPECT_EQ(web->documentHTML(), "<p>hi</p>");
    EXPECT_EQ(web->injectedScripts(), (Strings{"early()", "bridge()"}));

    web->loadRequest({"http://127.0.0.1/page", kit::URLRequestCachePolicy::ReturnCacheDataElseLoad, 60});
    turn();
    EXPECT_EQ(web->URL(), "http://127.0.0.1/page");
    EXPECT_EQ(web->documentHTML(), "");
    EXPECT_EQ(web->injectedScripts(), (Strings{"early()", "bridge()"}));  // again, in the new document
    EXPECT_EQ(web->loadedAddresses(), (Strings{"about:blank", "http://127.0.0.1/page"}));
    web->evaluateJavaScript("myFunction();");
    ASSERT_EQ(web->evaluatedScripts().size(), 1u);
    EXPECT_EQ(web->evaluatedScripts()[0].documentURL, "http://127.0.0.1/page");
    EXPECT_EQ(delegate->events.back(), "finish http://127.0.0.1/page");
}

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

    web->setDelegate({});  // without a delegate everything loads
    web->followLink("app:free");
    turn();
    EXPECT_EQ(web->URL(), "app:free");
}

TEST_F(WebViewTest, StopLoadingDropsTheLoadAndAGoneViewIgnoresItsDecision) {
    web->loadRequest({"http://127.0.0.1/unasked"});
    web->stopLoading();  // before the delegate was even asked
    turn();
    EXPECT_TRUE(delegate->events.empty());
    web->loadRequest({"http://127.0.0.1/slow"});
    kit::RunLoop::main().runOnce();
    web->stopLoading();
    turn();
    EXPECT_TRUE(web->loadedAddresses().empty());
    EXPECT_EQ(delegate->events, (Strings{"decide http://127.0.0.1/slow", "start", "fail cancelled"}));

    delegate->holdDecisions = true;
    web->loadRequest({"http://127.0.0.1/late"});
    kit::RunLoop::main().runOnce();
    ASSERT_EQ(delegate->held.size(), 1u);
    web.reset();
    delegate->held.back()(WebNavigationPolicy::Allow);  // the view is gone: nothing to do
    turn();
}

}  // namespace
