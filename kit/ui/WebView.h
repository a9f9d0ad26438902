#pragma once
// kit::WebView: a web page on screen. It loads addresses and HTML texts, asks its delegate before
// each navigation, injects its user scripts into each document it commits and records the scripts
// evaluated in it; there is no script engine, so scripts never run. The committed document is
// laid out and drawn by the HTML engine (WebDocument) inside the web view's scroll view, and a
// tapped link goes through the same navigation decision as a load. Pages given by address are
// fetched through the resource loader (setResourceLoader); without one an address is committed
// without content. A load runs in steps on the main loop, never within the call that asks for it:
// at the next turn the delegate's decision, then did-start at once, then when the page is there
// (at a later turn) the document is committed (address recorded, user scripts injected) and
// did-finish follows; a page that cannot be fetched ends in did-fail. A newer allowed load
// supersedes one still in progress (did-fail "cancelled"). What a page does itself (a link
// followed, a script setting the location) comes in through followLink().

#include <memory>
#include <string>
#include <vector>

#include "kit/ui/ScrollView.h"
#include "kit/ui/URLRequest.h"
#include "kit/ui/View.h"
#include "kit/ui/WebPageView.h"
#include "kit/ui/WebResourceLoader.h"
#include "kit/ui/WebViewDelegate.h"

namespace kit {

enum class UserScriptInjectionTime { AtDocumentStart, AtDocumentEnd };

struct UserScript {
    std::string source;
    UserScriptInjectionTime injectionTime = UserScriptInjectionTime::AtDocumentEnd;
    bool forMainFrameOnly = true;
};

// A script that ran in a document, and the address of that document.
struct EvaluatedScript {
    std::string source;
    std::string documentURL;
};

class WebView : public View {
public:
    static constexpr const char* blankAddress = "about:blank";

    explicit WebView(Rect frame = {});
    ~WebView() override;
    void didCreate() override;
    std::string typeName() const override { return "WebView"; }

    // How pages given by address and their pictures are fetched.
    void setResourceLoader(std::shared_ptr<WebResourceLoader> loader) { _loader = std::move(loader); }
    // The scroll view the page lies in, and the page itself (its document is null before the
    // first commit).
    const std::shared_ptr<ScrollView>& scrollView() const { return _scrollView; }
    const std::shared_ptr<WebPageView>& pageView() const { return _pageView; }
    std::shared_ptr<WebDocument> document() const { return _pageView ? _pageView->document() : nullptr; }

    void setDelegate(std::weak_ptr<WebViewDelegate> delegate) { _delegate = std::move(delegate); }

    // The configuration's user scripts: injected into every document committed afterwards.
    void addUserScript(UserScript script);
    const std::vector<UserScript>& userScripts() const { return _userScripts; }

    // An HTML text as the document; its address is the base address, or about:blank.
    void loadHTMLString(const std::string& html, const std::string& baseURL = "");
    void loadRequest(const URLRequest& request);
    // The page navigates by itself: a followed link, a submitted form, a script.
    void followLink(const std::string& url, WebNavigationType type = WebNavigationType::LinkClicked);
    // Drops the load in progress and every navigation not yet decided.
    void stopLoading();
    bool isLoading() const { return _loading; }

    // Runs a script in the current document (recorded; there is no engine to give a result).
    void evaluateJavaScript(const std::string& script);

    // The committed document: its address, its HTML text (the text loaded, or the page fetched;
    // empty for an address committed without content) and the user scripts injected into it, in
    // injection order.
    const std::string& URL() const { return _url; }
    const std::string& documentHTML() const { return _html; }
    const std::vector<std::string>& injectedScripts() const { return _injected; }
    // Every document committed, by address, in order.
    const std::vector<std::string>& loadedAddresses() const { return _loadedAddresses; }
    const std::vector<EvaluatedScript>& evaluatedScripts() const { return _evaluated; }
    // Navigations the delegate cancelled, by address.
    const std::vector<std::string>& cancelledAddresses() const { return _cancelled; }

private:
    struct Navigation {
        URLRequest request;
        std::string html;
        bool isHTML = false;
    };

    void navigate(Navigation navigation, WebNavigationType type);
    void askDelegate(const Navigation& navigation, WebNavigationType type);
    void decided(const Navigation& navigation, WebNavigationPolicy policy);
    void fetch(unsigned long long generation, const Navigation& navigation);
    void commit(unsigned long long generation, const Navigation& navigation);
    void showDocument();
    void layoutDocument();
    void injectScripts(UserScriptInjectionTime time);
    void cancelLoadInProgress();
    std::shared_ptr<WebViewDelegate> delegate() const { return _delegate.lock(); }
    void layoutSubviews() override;

    std::weak_ptr<WebViewDelegate> _delegate;
    std::shared_ptr<WebResourceLoader> _loader;
    std::shared_ptr<ScrollView> _scrollView;
    std::shared_ptr<WebPageView> _pageView;
    std::vector<UserScript> _userScripts;
    std::string _url;
    std::string _html;
    std::vector<std::string> _injected;
    std::vector<std::string> _loadedAddresses;
    std::vector<EvaluatedScript> _evaluated;
    std::vector<std::string> _cancelled;
    bool _loading = false;
    unsigned long long _generation = 0;  // the load in progress; older steps are dropped
    unsigned long long _stops = 0;       // navigations asked for before a stop are dropped
};

}  // namespace kit
