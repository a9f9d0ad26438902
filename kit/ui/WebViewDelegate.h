#pragma once
// kit::WebViewDelegate: what a web view asks and tells the screen that shows it.

#include <functional>
#include <string>

#include "kit/ui/URLRequest.h"

namespace kit {

class WebView;

enum class WebNavigationType { LinkClicked, FormSubmitted, BackForward, Reload, FormResubmitted, Other };
enum class WebNavigationPolicy { Cancel, Allow };

class WebViewDelegate {
public:
    using DecisionHandler = std::function<void(WebNavigationPolicy)>;
    virtual ~WebViewDelegate() = default;

    // Asked before every navigation. The handler is to be called once, now or later; further
    // calls are ignored, and a navigation whose handler is never called never happens.
    virtual void decidePolicyForNavigation(WebView& webView, const URLRequest& request, WebNavigationType type,
                                           DecisionHandler decisionHandler) {
        (void)webView, (void)request, (void)type;
        decisionHandler(WebNavigationPolicy::Allow);
    }
    virtual void didStartLoad(WebView& webView) { (void)webView; }
    virtual void didFinishLoad(WebView& webView) { (void)webView; }
    // A load that was superseded by a newer one or stopped.
    virtual void didFailLoad(WebView& webView, const std::string& error) { (void)webView, (void)error; }
};

}  // namespace kit
