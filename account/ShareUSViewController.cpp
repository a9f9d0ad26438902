/*
 * Builds the share page. viewDidLoad places the QR image and its caption, then three platform
 * buttons below them, then requests the share record. addCode loads the picture from codeAddress
 * into _codeImage, and loadShareRecord stores the reply's "list" dictionary in _sourceDic. Each
 * button calls shareWithType with its platform; this does nothing until _sourceDic holds a
 * dictionary, then configures the social service and shares the record's title, description and
 * image. addCode must run before addPlatformButtons, because the buttons' top is taken from the
 * image's frame.
 */
#include "account/ShareUSViewController.h"

#include "core/AppDelegate.h"
#include "core/Palette.h"
#include "core/ZTNetRequest.h"
#include "kit/foundation/Config.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/PercentEscape.h"
#include "kit/foundation/Weakly.h"
#include "kit/net/ImageDownloader.h"
#include "kit/services/Services.h"
#include "kit/services/SocialService.h"
#include "kit/ui/Label.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationBar.h"

namespace kelvora {

namespace {
constexpr double kCodeSide = 400;  // design points
constexpr double kPlatformButtonSide = 40;

}  // namespace

std::string ShareUSViewController::codeAddress() {
    std::string token = ZTNetRequest::userToken();
    // The token is percent-escaped, so characters such as & or = in it cannot end the query value
    // early.
    return ZTNetRequest::endpoint() + "?c=share.qrcode&client=1&token=" + kit::PercentEscape::escape(token);
}

void ShareUSViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("分享Kelvora");
    view()->setBackgroundColor(kit::Color::whiteColor());
    addCode();
    // The buttons start 160 × ratio() below the bottom of the QR image, which addCode must already
    // have placed.
    addPlatformButtons(_codeImage->frame().maxY() + 160 * ratio());
    loadShareRecord();
}

void ShareUSViewController::addCode() {
    const double r = ratio();
    const double w = view()->bounds().width();
    // The square image is centred horizontally. For example, with w = 375 and r = 0.5, the side is
    // 200 and x = 87.5.
    _codeImage = kit::make<kit::ImageView>(kit::Rect((w - kCodeSide * r) / 2, kit::NavigationBar::fullHeight + 80 * r,
                                                     kCodeSide * r, kCodeSide * r));
    view()->addSubview(_codeImage);
    auto caption = Palette::label(14, Palette::grey06());
    caption->setFrame(kit::Rect(0, _codeImage->frame().maxY() + 20 * r, w, 40 * r));
    caption->setTextAlignment(kit::TextAlignment::Center);
    caption->setText("扫一扫二维码，下载Kelvora");
    view()->addSubview(caption);
    std::string address = codeAddress();
    kit::Log::print("二维码地址:", address);
    // An empty image is the placeholder until the download arrives.
    kit::ImageDownloader::shared().setImageWithURL(_codeImage, address, kit::Image());
}

void ShareUSViewController::addPlatformButtons(double top) {
    const double w = view()->bounds().width();
    // The three button centres sit at one sixth, one half and five sixths of the width. For w =
    // 360 these are 60, 180 and 300.
    _wechatTimelineButton = addPlatformButton(w / 6, top, "login_wechatTimeline@2x", "微信朋友圈",
                                              &ShareUSViewController::wechatTimelineClick);
    _wechatButton = addPlatformButton(w / 2, top, "login_wechat@2x", "微信好友", &ShareUSViewController::wechatClick);
    _sinaButton = addPlatformButton(w * 5 / 6, top, "login_sina@2x", "新浪微博", &ShareUSViewController::sinaClick);
}

std::shared_ptr<kit::Button> ShareUSViewController::addPlatformButton(double centreX, double top, const char* image,
                                                                      const char* title,
                                                                      void (ShareUSViewController::*click)()) {
    // The button is a 40-point square centred on centreX. Its 100-wide label is centred under it,
    // 6 points below.
    auto button = kit::make<kit::Button>(
        kit::Rect(centreX - kPlatformButtonSide / 2, top, kPlatformButtonSide, kPlatformButtonSide));
    button->setImage(kit::Image::named(image));
    button->setAccessibilityLabel(title);
    // The click member is bound to this controller through kit::weakly and fires on touch-up
    // inside.
    button->addAction(kit::weakly(std::static_pointer_cast<ShareUSViewController>(shared_from_this()), click),
                      kit::ControlEvent::TouchUpInside);
    view()->addSubview(button);
    auto label = Palette::label(12, Palette::grey06());
    label->setFrame(kit::Rect(centreX - 50, button->frame().maxY() + 6, 100, 20));
    label->setTextAlignment(kit::TextAlignment::Center);
    label->setText(title);
    view()->addSubview(label);
    return button;
}

void ShareUSViewController::loadShareRecord() {
    std::weak_ptr<ShareUSViewController> weakSelf = std::static_pointer_cast<ShareUSViewController>(shared_from_this());
    kit::Value parameters = kit::Value::dictionary({{"c", "share.index"}, {"type", "kelvora"}});
    ZTNetRequest::request().requestAction("", parameters, "", true, [weakSelf](kit::Value reply) {
        auto self = weakSelf.lock();
        // A reply whose "list" is not a dictionary, or one that arrives after the controller is
        // gone, leaves _sourceDic unchanged, so the buttons stay inert.
        if (self && reply["list"].isDictionary()) self->_sourceDic = reply["list"];
    });
}

void ShareUSViewController::shareWithType(kit::SocialPlatform platform) {
    if (!_sourceDic.isDictionary()) return;
    auto social = kit::Services::social();
    const kit::Config& settings = kit::Config::shared();
    // WeChat is configured again before every share, using the app id and secret from the settings
    // plus the record's "url".
    social->configureWechat(settings.get("wechat.appid"), settings.get("wechat.appsecret"),
                            _sourceDic["url"].stringValue());
    kit::SocialShareContent content;
    content.title = _sourceDic["title"].stringValue();
    content.text = _sourceDic["description"].stringValue();
    content.resourceUrl = _sourceDic["image"].stringValue();
    // The share response is discarded.
    social->share(platform, content, shared_from_this(), [](const kit::SocialResponse&) {});
}

}  // namespace kelvora
