/*
 * Runs each navigation as a chain of main-loop steps: navigate posts askDelegate, whose handler
 * calls decided, which either fetches the page through the loader or posts commit. Two counters
 * guard the chain, and a step that sees either one changed drops out. A stopLoading changes
 * _stops, which drops every step taken before it, and a newer allowed load changes _generation,
 * which drops the fetch and commit steps of the older load. commit builds a new WebDocument from
 * the stored HTML, and layoutDocument sizes the page view and scroll content to it.
 */
#include "kit/ui/WebView.h"

#include "kit/foundation/Log.h"
#include "kit/foundation/RunLoop.h"
#include "kit/ui/Make.h"

namespace kit {

WebView::WebView(Rect frame) : View(frame) { setBackgroundColor(Color::whiteColor()); }

void WebView::didCreate() {
    _scrollView = make<ScrollView>(bounds());
    _scrollView->setAlwaysBounceVertical(true);
    // The page view starts with no height; layoutDocument gives it the document's height once one
    // is committed.
    _pageView = make<WebPageView>(Rect{{0, 0}, {bounds().width(), 0}});
    std::weak_ptr<View> weak = weak_from_this();
    _pageView->setLinkHandler([weak](const std::string& address) {
        if (auto self = std::static_pointer_cast<WebView>(weak.lock())) self->followLink(address);
    });
    _scrollView->addSubview(_pageView);
    addSubview(_scrollView);
}

void WebView::layoutSubviews() {
    View::layoutSubviews();
    // Only a new size lays the page out again; before didCreate there is no scroll view to size.
    if (!_scrollView || _scrollView->frame().size == bounds().size) return;
    _scrollView->setFrame(bounds());
    layoutDocument();
}

WebView::~WebView() = default;

void WebView::addUserScript(UserScript script) { _userScripts.push_back(std::move(script)); }

void WebView::loadHTMLString(const std::string& html, const std::string& baseURL) {
    Navigation navigation;
    navigation.request.url = baseURL.empty() ? blankAddress : baseURL;
    navigation.html = html;
    navigation.isHTML = true;
    navigate(std::move(navigation), WebNavigationType::Other);
}

void WebView::loadRequest(const URLRequest& request) {
    Navigation navigation;
    navigation.request = request;
    navigate(std::move(navigation), WebNavigationType::Other);
}

void WebView::followLink(const std::string& url, WebNavigationType type) {
    Navigation navigation;
    navigation.request.url = url;
    navigate(std::move(navigation), type);
}

void WebView::stopLoading() {
    ++_stops;
    cancelLoadInProgress();
}

void WebView::navigate(Navigation navigation, WebNavigationType type) {
    std::weak_ptr<WebView> weakSelf = std::static_pointer_cast<WebView>(shared_from_this());
    // A navigation asked for before stopLoading carries the older count and is dropped at its
    // turn, before the delegate sees it.
    unsigned long long stops = _stops;
    RunLoop::main().post([weakSelf, navigation = std::move(navigation), type, stops] {
        auto self = weakSelf.lock();
        if (self && self->_stops == stops) self->askDelegate(navigation, type);
    });
}

void WebView::askDelegate(const Navigation& navigation, WebNavigationType type) {
    // Shared by every copy of the handler, so any second call is logged and ignored.
    auto answered = std::make_shared<bool>(false);
    std::weak_ptr<WebView> weakSelf = std::static_pointer_cast<WebView>(shared_from_this());
    unsigned long long stops = _stops;
    WebViewDelegate::DecisionHandler handler = [weakSelf, navigation, answered, stops](WebNavigationPolicy policy) {
        if (*answered) {
            Log::print("web view: a navigation decision came twice for ", navigation.request.url);
            return;
        }
        *answered = true;
        auto self = weakSelf.lock();
        if (self && self->_stops == stops) self->decided(navigation, policy);
    };
    if (auto target = delegate()) {
        target->decidePolicyForNavigation(*this, navigation.request, type, std::move(handler));
    } else {
        handler(WebNavigationPolicy::Allow);
    }
}

void WebView::decided(const Navigation& navigation, WebNavigationPolicy policy) {
    if (policy == WebNavigationPolicy::Cancel) {
        // A cancelled navigation only records its address; a load already in progress goes on.
        _cancelled.push_back(navigation.request.url);
        return;
    }
    cancelLoadInProgress();  // the allowed navigation replaces any load still in progress
    // cancelLoadInProgress has just raised _generation, so this value names the new load: if it
    // was 4 it is now 5, and a fetch still holding 4 is ignored.
    unsigned long long generation = _generation;
    _loading = true;
    if (auto target = delegate()) target->didStartLoad(*this);
    // HTML texts, addresses other than http and https, and any address when there is no loader are
    // committed in a posted step instead.
    if (_loader && !navigation.isHTML && WebResourceLoader::isFetchable(navigation.request.url)) {
        fetch(generation, navigation);
        return;
    }
    std::weak_ptr<WebView> weakSelf = std::static_pointer_cast<WebView>(shared_from_this());
    RunLoop::main().post([weakSelf, generation, navigation] {
        if (auto self = weakSelf.lock()) self->commit(generation, navigation);
    });
}

void WebView::fetch(unsigned long long generation, const Navigation& navigation) {
    std::weak_ptr<WebView> weakSelf = std::static_pointer_cast<WebView>(shared_from_this());
    _loader->loadDocument(navigation.request, [weakSelf, generation, navigation](bool ok, const std::string& body) {
        auto self = weakSelf.lock();
        // A reply for a superseded or stopped load, or one that arrives after the view is gone, is
        // dropped.
        if (!self || generation != self->_generation || !self->_loading) return;
        if (!ok) {
            self->_loading = false;
            if (auto target = self->delegate()) target->didFailLoad(*self, body);
            return;
        }
        Navigation fetched = navigation;
        fetched.html = body;
        fetched.isHTML = true;
        self->commit(generation, fetched);
    });
}

void WebView::commit(unsigned long long generation, const Navigation& navigation) {
    if (generation != _generation || !_loading) return;
    _url = navigation.request.url;
    _html = navigation.isHTML ? navigation.html : std::string();
    // Each document gets its own list: start scripts go in before end scripts, each group in the
    // order the scripts were added.
    _injected.clear();
    _loadedAddresses.push_back(_url);
    showDocument();
    injectScripts(UserScriptInjectionTime::AtDocumentStart);
    injectScripts(UserScriptInjectionTime::AtDocumentEnd);
    // Cleared before did-finish, so isLoading is false inside the delegate's callback.
    _loading = false;
    if (auto target = delegate()) target->didFinishLoad(*this);
}

// The committed HTML becomes the page on screen, laid out at the web view's size from its top.
void WebView::showDocument() {
    std::weak_ptr<View> weak = weak_from_this();
    // Passed to the new document; when called, it lays the document out again and resizes the page
    // view and scroll content to match.
    auto relayout = [weak] {
        auto self = std::static_pointer_cast<WebView>(weak.lock());
        if (!self || !self->document()) return;
        self->document()->relayout();
        self->layoutDocument();
    };
    std::string base = _url == blankAddress ? std::string() : _url;
    auto page = std::make_shared<WebDocument>(_html, base, _loader, relayout);
    page->layout(bounds().size);
    _pageView->setDocument(page);
    layoutDocument();
    // A new document is shown from its top, whatever the previous offset was.
    _scrollView->setContentOffset(_scrollView->minimumContentOffset());
}

void WebView::layoutDocument() {
    auto page = document();
    if (!page) return;
    // Layout is redone only when the web view's size differs from the document's viewport.
    if (page->viewport() != bounds().size) page->layout(bounds().size);
    double height = page->size().height;
    _pageView->setFrame({0, 0, bounds().width(), height});
    _scrollView->setContentSize({bounds().width(), height});
    _pageView->setNeedsDisplay();
}

void WebView::injectScripts(UserScriptInjectionTime time) {
    // Documents here are main frames only, so every script of the time applies.
    for (const UserScript& script : _userScripts)
        if (script.injectionTime == time) _injected.push_back(script.source);
}

void WebView::cancelLoadInProgress() {
    ++_generation;
    // The count rises even when nothing is loading; did-fail goes out only for a load in progress.
    if (!_loading) return;
    _loading = false;
    if (auto target = delegate()) target->didFailLoad(*this, "cancelled");
}

// Recorded with the current document's address, which is empty before the first commit.
void WebView::evaluateJavaScript(const std::string& script) { _evaluated.push_back({script, _url}); }

}  // namespace kit
