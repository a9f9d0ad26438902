/*
 * Hosts one web page: viewDidLoad builds the web view, injects the bridge script in the way the
 * system version allows, and starts the page load through the shared URL cache. As the web view's
 * delegate, the controller shows and hides the spinner as loads start and finish. It also
 * intercepts navigations whose address begins with linkScheme and turns them into a goods page
 * push. Title, address and share-button settings must be in place before the view loads, because
 * viewDidLoad reads them once; the share button reads the activity id again at each tap.
 */
#include "core/WebViewController.h"

#include <fstream>
#include <sstream>

#include "core/GoodsPage.h"
#include "core/ScreenPush.h"
#include "core/ShareView.h"
#include "kit/foundation/Json.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/Paths.h"
#include "kit/foundation/PercentEscape.h"
#include "kit/net/HttpWebResourceLoader.h"
#include "kit/net/URLCache.h"
#include "kit/net/URLConnection.h"
#include "kit/ui/ActivityIndicator.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/Device.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/WebView.h"

namespace kelvora {
namespace {

// createWebView compares the system version number against this; for example, 7.1 selects the
// legacy path and 8.0 the modern one.
constexpr double kModernWebViewVersion = 8;

// The goods identifier of an in-app link as text: a text as it is, a number in its decimal
// form; anything else gives none (nil).
kit::Value goodsIdentifierText(const kit::Value& value) {
    if (value.isText()) return value;
    if (value.isInteger() || value.isDouble()) return kit::Value(value.stringValue());
    return {};
}

}  // namespace

std::string WebViewController::bridgeScript() {
    // Reads the whole resource as raw bytes; a file that cannot be opened yields an empty script
    // rather than an error.
    std::ifstream in(kit::Paths::resource("bridge", "txt"), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::shared_ptr<WebViewController> WebViewController::self() {
    // shared_from_this requires the controller to be owned by a shared_ptr already, so this must
    // not run from the constructor; didCreate is the earliest caller.
    return std::static_pointer_cast<WebViewController>(shared_from_this());
}

void WebViewController::didCreate() { declareKeys(); }

void WebViewController::declareKeys() {
    // Every registered closure holds only a weak reference, so the key table never keeps the
    // controller alive; once it is gone, setters do nothing and getters return nil, or false for
    // isNoShareButton.
    std::weak_ptr<WebViewController> weak = self();
    // Builds a setter and getter pair for any string member, given as a member pointer, so the
    // three text keys share one implementation.
    auto text = [weak](std::string WebViewController::*field) {
        return std::make_pair(
            [weak, field](const kit::Value& value) {
                if (auto screen = weak.lock()) (*screen).*field = value.stringValue();
            },
            [weak, field] {
                auto screen = weak.lock();
                return screen ? kit::Value((*screen).*field) : kit::Value();
            });
    };
    for (auto [key, field] : {std::pair{"titleStr", &WebViewController::_titleStr},
                              std::pair{"urlString", &WebViewController::_urlString},
                              std::pair{"activityID", &WebViewController::_activityID}}) {
        auto [setter, getter] = text(field);
        declareKey(key, setter, getter);
    }
    declareKey(
        "isNoShareButton",
        [weak](const kit::Value& value) {
            if (auto screen = weak.lock()) screen->_isNoShareButton = value.boolValue();
        },
        [weak] {
            auto screen = weak.lock();
            return kit::Value(screen && screen->_isNoShareButton);
        });
}

// The scene's view with its spinner outlet.
void WebViewController::loadView() {
    ViewController::loadView();
    // Created in loadView so the spinner exists before viewDidLoad hides it and before any load
    // callback touches it; flexible margins keep it centred when the view resizes.
    _activity = kit::make<kit::ActivityIndicator>(kit::ActivityIndicatorStyle::Gray);
    auto root = viewIfLoaded();
    _activity->setCenter(root->bounds().center());
    _activity->setAutoresizingMask(kit::Autoresizing::FlexibleMargins);
    root->addSubview(_activity);
}

void WebViewController::viewDidLoad() {
    // Each property is read only here, once, so a change made after the view has loaded does not
    // update the button, the title or the address.
    if (!_isNoShareButton) addShareButton();
    if (!_titleStr.empty()) navigationItem()->setTitle(_titleStr);
    // The web view must exist before loadPage, whose completion callback loads into _webview.
    createWebView();
    // Starts hidden so that the first didStartLoad shows it and starts the animation.
    _activity->setHidden(true);
    loadPage();
}

void WebViewController::addShareButton() {
    std::weak_ptr<WebViewController> weak = self();
    navigationItem()->setRightBarButtonItem(kit::BarButtonItem::withImage(
        kit::Image::named("video_share"), kit::BarButtonItemStyle::Plain, [weak](kit::BarButtonItem&) {
            if (auto screen = weak.lock()) screen->rightShareClick();
        }));
}

void WebViewController::createWebView() {
    _legacy = kit::Device::current().systemVersionNumber() < kModernWebViewVersion;
    _webview = kit::make<kit::WebView>(view()->bounds());
    // The delegate is set before any content is loaded, so decidePolicyForNavigation and the load
    // callbacks already see the viewport document.
    _webview->setResourceLoader(std::make_shared<kit::HttpWebResourceLoader>());
    if (!_legacy) _webview->addUserScript({bridgeScript(), kit::UserScriptInjectionTime::AtDocumentEnd, true});
    _webview->setDelegate(std::static_pointer_cast<kit::WebViewDelegate>(self()));
    _webview->loadHTMLString(viewportHTML);
    _webview->setAutoresizingMask(kit::Autoresizing::FlexibleSize | kit::Autoresizing::FlexibleMargins);
    view()->insertSubviewAt(_webview, 0);
    if (_legacy) _webview->evaluateJavaScript(bridgeScript());
}

// The page is fetched once through the shared URL cache, then the web view loads it itself.
void WebViewController::loadPage() {
    auto& cache = kit::URLCache::shared();
    // The capacity is 1 << 20, that is 1,048,576 bytes, and it is set again on every page load.
    cache.setMemoryCapacity(urlCacheMemoryCapacity);
    kit::URLRequest request{_urlString, kit::URLRequestCachePolicy::UseProtocolCachePolicy, requestTimeout};
    // When a response for the address is already cached, the policy becomes
    // ReturnCacheDataElseLoad, so the web view's own request below is answered from the cache.
    if (cache.cachedResponse(request.url)) {
        kit::Log::write(cacheHitLogLine);
        request.cachePolicy = kit::URLRequestCachePolicy::ReturnCacheDataElseLoad;
    }
    std::weak_ptr<WebViewController> weak = self();
    // The request is captured by value with its chosen policy; the reply itself is ignored and
    // serves only as the signal to load. The weak capture means a controller closed before the
    // reply loads nothing.
    kit::URLConnection::sendAsynchronousRequest(request, [weak, request](const kit::HttpResponse&) {
        if (auto screen = weak.lock()) screen->_webview->loadRequest(request);
    });
}

void WebViewController::didStartLoad(kit::WebView&) {
    // Several loads can start before one finishes, so only the first start after the spinner was
    // hidden shows it.
    if (!_activity->isHidden()) return;
    _activity->setHidden(false);
    _activity->startAnimating();
}

void WebViewController::didFinishLoad(kit::WebView& webView) {
    if (!_activity->isHidden()) {
        _activity->setHidden(true);
        _activity->stopAnimating();
    }
    // Runs after every finished load, not once per page, so the legacy page function can fire
    // repeatedly.
    if (_legacy) webView.evaluateJavaScript("myFunction();");
}

void WebViewController::decidePolicyForNavigation(kit::WebView&, const kit::URLRequest& request,
                                                  kit::WebNavigationType, DecisionHandler decisionHandler) {
    const std::string scheme = linkScheme;
    // Only addresses beginning with linkScheme are intercepted; for example, "scheme:%7B...%7D"
    // passes everything after the scheme's length to openInAppLink.
    if (!request.url.starts_with(scheme)) {
        decisionHandler(kit::WebNavigationPolicy::Allow);
        return;
    }
    openInAppLink(request.url.substr(scheme.size()));
    // Cancelled so the web view never tries to navigate to the custom scheme, whether or not the
    // link was usable.
    decisionHandler(kit::WebNavigationPolicy::Cancel);
}

// An in-app link opens the goods page when it holds a JSON object with "type"; anything else
// (escapes that are not UTF-8, text that is not JSON, not an object) is only cancelled.
void WebViewController::openInAppLink(const std::string& escapedJson) {
    // The JSON reader refuses bytes that are not UTF-8.
    kit::JsonResult parsed = kit::Json::decode(kit::PercentEscape::unescape(escapedJson));
    // Only the presence of "type" is checked and its value is never used; the "value" entry is
    // what becomes the goods id.
    if (!parsed.ok() || !parsed.value.isDictionary() || !parsed.value.has("type")) {
        kit::Log::print("in-app link ignored: ", parsed.ok() ? "no type" : parsed.error);
        return;
    }
    gotoDoodsDetail(parsed.value["value"]);
}

void WebViewController::gotoDoodsDetail(const kit::Value& goodsID) {
    // A link without a usable id opens the page with none handed over.
    kit::Value identifier = goodsIdentifierText(goodsID);
    ScreenPush::HandOver values;
    // The identifier is handed over under "goodID"; when it is nil, the page is pushed with no
    // values at all.
    if (!identifier.isNil()) values.emplace_back("goodID", identifier);
    if (!ScreenPush::push(*this, GoodsPage::sceneName, values)) {
        kit::Log::write("goods page cannot open: no navigation or no goods scene");
    }
}

void WebViewController::rightShareClick() {
    kit::Log::print("_activityID======", _activityID);
    // An activity id whose integer value is 0 gives no share sheet.
    if (kit::Value(_activityID).intValue() == 0) return;
    // The share view is made once and reused by later taps; it is added to the navigation
    // controller's view when there is one, and to this view otherwise.
    if (!_shareView) {
        _shareView = kit::make<ShareView>();
        _shareView->setPresentingController(self());
        auto navigation = navigationController();
        (navigation ? navigation->view() : view())->addSubview(_shareView);
    }
    // The source dictionary is rebuilt on each tap, so it always carries the current _activityID.
    _shareView->setSrouceDic(kit::Value::dictionary(
        {{"c", "share.index"}, {"id", _activityID}, {"type", "activity"}}));
    _shareView->show();
}

}  // namespace kelvora
