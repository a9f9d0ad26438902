#pragma once
// WebViewController: one web page inside the application's navigation (an activity, a promotion,
// the user agreement, any address a route gives). It injects the bridge script into the pages,
// shows a spinner while a page loads, offers a share button for activities and catches the
// in-app link scheme "kelvora:" (a percent-escaped JSON object {"type", "value"}) by which a
// page opens a goods page. From system version 8 the bridge is a user script injected at the end
// of every main-frame document; below it the older web view evaluates it once before any page
// and calls "myFunction();" after every load. Openers instantiate the storyboard scene
// "WebViewController", set the properties and push it.

#include <memory>
#include <string>

#include "kit/foundation/Value.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/WebViewDelegate.h"

namespace kit {
class ActivityIndicator;
class WebView;
}  // namespace kit

namespace kelvora {

class ShareView;

class WebViewController : public kit::ViewController, public kit::WebViewDelegate {
public:
    static constexpr const char* viewportHTML = "<meta name=\"viewport\" content=\"width=device-width\"/>";
    static constexpr const char* linkScheme = "kelvora:";
    static constexpr const char* cacheHitLogLine = "从缓存中获取数据";
    static constexpr std::size_t urlCacheMemoryCapacity = 1u << 20;
    static constexpr double requestTimeout = 60;
    // The bridge script: resources/bridge.txt.
    static std::string bridgeScript();

    void didCreate() override;
    std::string typeName() const override { return "WebViewController"; }
    void loadView() override;
    void viewDidLoad() override;

    const std::string& titleStr() const { return _titleStr; }
    void setTitleStr(std::string title) { _titleStr = std::move(title); }
    const std::string& urlString() const { return _urlString; }
    void setUrlString(std::string url) { _urlString = std::move(url); }
    const std::string& activityID() const { return _activityID; }
    void setActivityID(std::string activityID) { _activityID = std::move(activityID); }
    bool isNoShareButton() const { return _isNoShareButton; }
    void setIsNoShareButton(bool noShareButton) { _isNoShareButton = noShareButton; }

    std::shared_ptr<kit::WebView> webview() const { return _webview; }
    std::shared_ptr<kit::ActivityIndicator> activity() const { return _activity; }
    std::shared_ptr<ShareView> shareView() const { return _shareView; }
    // Whether the older web view generation is in use (system version below 8).
    bool usesLegacyWebView() const { return _legacy; }

    void rightShareClick();
    // Opens the goods page of the identifier (a text or a number; anything else opens it
    // without one).
    void gotoDoodsDetail(const kit::Value& goodsID);

    // Web view delegate.
    void decidePolicyForNavigation(kit::WebView& webView, const kit::URLRequest& request, kit::WebNavigationType type,
                                   DecisionHandler decisionHandler) override;
    void didStartLoad(kit::WebView& webView) override;
    void didFinishLoad(kit::WebView& webView) override;

private:
    void declareKeys();
    void addShareButton();
    void createWebView();
    void loadPage();
    void openInAppLink(const std::string& escapedJson);
    std::shared_ptr<WebViewController> self();

    std::string _titleStr;
    std::string _urlString;
    std::string _activityID;
    bool _isNoShareButton = false;
    bool _legacy = false;
    std::shared_ptr<kit::WebView> _webview;
    std::shared_ptr<kit::ActivityIndicator> _activity;
    std::shared_ptr<ShareView> _shareView;
};

}  // namespace kelvora
