#pragma once
// couponWebViewController: the coupon share page: a page of the shop server about one coupon over
// a bar of three shares (WeChat moments, WeChat friends, Sina Weibo). A share that the platform
// took gives the shopper the coupon (coupon.couponShareSuccess). Sharing needs a login and the
// page's reply; the share content record comes separately.

#include <memory>
#include <string>

#include "kit/foundation/Value.h"
#include "kit/services/SocialTypes.h"
#include "kit/ui/Button.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/WebView.h"

namespace kelvora {

class couponWebViewController : public kit::ViewController {
public:
    static constexpr const char* sceneName = "couponWebViewController";
    static constexpr double bottomBarHeight = 50;

    couponWebViewController();
    std::string typeName() const override { return "couponWebViewController"; }
    void viewDidLoad() override;

    const std::string& titleStr() const { return _titleStr; }
    void setTitleStr(std::string title) { _titleStr = std::move(title); }
    const std::string& couponsID() const { return _couponsID; }
    void setCouponsID(std::string couponsID) { _couponsID = std::move(couponsID); }
    // The screen the share service shows its own screens over; the page itself when none is set.
    void setPresentingController(const std::shared_ptr<kit::ViewController>& screen) { _presentingController = screen; }
    const kit::Value& sourceDic() const { return _sourceDic; }
    const kit::Value& couponDic() const { return _couponDic; }

    void clickWechatTimeline();
    void clickWechat();
    void clickSine();
    void shareWithType(kit::SocialPlatform platform);

    const std::shared_ptr<kit::WebView>& couponWebView() const { return _couponWebView; }
    const std::shared_ptr<kit::View>& bottomView() const { return _bottomView; }

private:
    std::shared_ptr<couponWebViewController> self();
    void makeBottomView();
    void loadPage();
    void shareDone(const kit::SocialResponse& response);

    std::string _titleStr, _couponsID;
    std::weak_ptr<kit::ViewController> _presentingController;
    kit::Value _sourceDic;
    kit::Value _couponDic;
    std::shared_ptr<kit::WebView> _couponWebView;
    std::shared_ptr<kit::View> _bottomView;
};

}  // namespace kelvora
