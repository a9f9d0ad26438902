/*
 * Shows one coupon's share page. The constructor declares the titleStr and couponsID values.
 * viewDidLoad builds the web view and the three-button bar, then loadPage sends two requests. The
 * page reply fills _sourceDic and loads its url. The content reply fills _couponDic. Each button
 * goes through shareWithType, which needs a login and the page reply, and then hands the content
 * to the social service. shareDone tells the server about a successful share. Every asynchronous
 * callback holds only a weak pointer, so a reply that arrives after the page is gone is dropped.
 */
#include "ordering/couponWebViewController.h"

#include "core/ShareView.h"
#include "core/BaseView.h"
#include "core/Palette.h"
#include "core/Utility.h"
#include "core/ZTNetRequest.h"
#include "kit/net/HttpWebResourceLoader.h"
#include "kit/services/Services.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/URLRequest.h"
#include "kit/ui/WeakAction.h"

namespace kelvora {

couponWebViewController::couponWebViewController() {
    // The title is read once, in viewDidLoad, so a titleStr given later leaves the title
    // unchanged; couponsID is read again by each request.
    declareKey("titleStr", [this](const kit::Value& value) { _titleStr = value.stringValue(); });
    declareKey("couponsID", [this](const kit::Value& value) { _couponsID = value.stringValue(); });
}

std::shared_ptr<couponWebViewController> couponWebViewController::self() {
    return std::static_pointer_cast<couponWebViewController>(shared_from_this());
}

void couponWebViewController::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    view()->setBackgroundColor(kit::Color::whiteColor());
    const kit::Rect bounds = view()->bounds();
    const double top = kit::NavigationBar::fullHeight;
    // The web view takes the height left between the navigation bar and the share bar: the bounds
    // height minus fullHeight minus 50. Scrolling and bounce are off, so only what fits in this
    // frame shows.
    _couponWebView = kit::make<kit::WebView>(kit::Rect{0, top, bounds.width(), bounds.height() - top - bottomBarHeight});
    _couponWebView->setResourceLoader(std::make_shared<kit::HttpWebResourceLoader>());
    _couponWebView->scrollView()->setBounces(false);
    _couponWebView->scrollView()->setScrollEnabled(false);
    view()->addSubview(_couponWebView);
    makeBottomView();
    // An empty title leaves the navigation item's title as it was.
    if (!_titleStr.empty()) navigationItem()->setTitle(_titleStr);
    // Comes after the web view is made, because the page reply loads into _couponWebView.
    loadPage();
}

void couponWebViewController::makeBottomView() {
    const kit::Rect bounds = view()->bounds();
    _bottomView = kit::make<kit::View>(kit::Rect{0, bounds.height() - bottomBarHeight, bounds.width(), bottomBarHeight});
    _bottomView->setBackgroundColor(kit::Color::whiteColor());
    _bottomView->addSubview(Palette::hairlineView({0, 0, bounds.width(), 0.5}));
    using Click = void (couponWebViewController::*)();
    // The buttons are laid out from left to right in this order, and each title is paired with the
    // member it calls.
    const std::pair<const char*, Click> shares[] = {{"微信朋友圈", &couponWebViewController::clickWechatTimeline},
                                                   {"微信好友", &couponWebViewController::clickWechat},
                                                   {"新浪微博", &couponWebViewController::clickSine}};
    // Three equal columns: a view 375 wide gives buttons 125 wide at x 0, 125 and 250, each
    // starting just below the 0.5 hairline.
    const double width = bounds.width() / 3;
    double x = 0;
    for (const auto& [title, click] : shares) {
        auto button = kit::make<kit::Button>(kit::Rect{x, 0.5, width, bottomBarHeight - 0.5});
        button->setTitle(title);
        button->setTitleColor(Palette::grey02());
        button->titleLabel()->setFont(Palette::font(14));
        button->addAction(kit::weakAction(self(), click), kit::ControlEvent::TouchUpInside);
        _bottomView->addSubview(button);
        x += width;
    }
    view()->addSubview(_bottomView);
}

// The page and the share content record are asked for together.
void couponWebViewController::loadPage() {
    std::weak_ptr<couponWebViewController> weakSelf = self();
    auto page = kit::Value::dictionary({{"c", "coupon.couponShare"}, {"cpid", _couponsID}});
    ZTNetRequest::request().requestAction("", page, "", true, [weakSelf](kit::Value reply) {
        auto strong = weakSelf.lock();
        // A reply whose list is not a dictionary leaves _sourceDic empty, so nothing loads and
        // every share button stays inert.
        if (!strong || !reply["list"].isDictionary()) return;
        strong->_sourceDic = reply["list"];
        // The page address comes from this reply and not from the content record.
        strong->_couponWebView->loadRequest(kit::URLRequest{strong->_sourceDic["url"].stringValue()});
    });
    auto content = kit::Value::dictionary({{"c", "share.index"}, {"id", _couponsID}, {"type", "coupon"}});
    ZTNetRequest::request().requestAction("", content, "", true, [weakSelf](kit::Value reply) {
        // Stored as it came; shareWithType checks that it is a dictionary before reading it.
        if (auto strong = weakSelf.lock()) strong->_couponDic = reply["list"];
    });
}

void couponWebViewController::clickWechatTimeline() { shareWithType(kit::SocialPlatform::WechatTimeline); }

void couponWebViewController::clickWechat() { shareWithType(kit::SocialPlatform::WechatSession); }

void couponWebViewController::clickSine() { shareWithType(kit::SocialPlatform::Sina); }

void couponWebViewController::shareWithType(kit::SocialPlatform platform) {
    // When no one is logged in, the login screen is shown and nothing is shared.
    if (!Utility::isLoggedIn()) return Utility::showLogin();
    // With no usable page reply yet, a tap does nothing.
    if (!_sourceDic.isDictionary()) return;
    // With no content record, the share goes out with an empty url and image, and with text built
    // from an empty record.
    const kit::Value record = _couponDic.isDictionary() ? _couponDic : kit::Value::dictionary();
    auto social = kit::Services::social();
    std::string url = record["url"].isText() ? record["url"].stringValue() : std::string();
    // Both WeChat targets get the same url, whichever platform was tapped.
    social->setWechatSessionUrl(url);
    social->setWechatTimelineUrl(url);
    kit::SocialShareContent content;
    content.text = ShareView::shareText(record);
    content.image = record["image"].isText() ? record["image"].stringValue() : std::string();
    content.resourceUrl = content.image;
    // The presenting screen is held weakly; if it was never set or is gone, the page presents the
    // share screens itself.
    auto presenter = _presentingController.lock();
    std::weak_ptr<couponWebViewController> weakSelf = self();
    social->share(platform, content, presenter ? presenter : self(), [weakSelf](const kit::SocialResponse& response) {
        if (auto strong = weakSelf.lock()) strong->shareDone(response);
    });
}

// The coupon is asked for without waiting: the shopper hears of the share at once.
void couponWebViewController::shareDone(const kit::SocialResponse& response) {
    // Any code other than SocialSuccess shows the failure text, and the server is not told.
    if (response.code != kit::SocialSuccess) return Utility::topAlertView(ShareView::failureText);
    auto parameters = kit::Value::dictionary({{"c", "coupon.couponShareSuccess"}, {"cpid", _couponsID}});
    ZTNetRequest::request().requestAction("", parameters, "", false, [](kit::Value) {});
    Utility::topAlertView(ShareView::successText);
}

}  // namespace kelvora
