/*
 * Builds a share panel in foldsView, placed just below this view's bottom edge. It holds a title
 * row with a close button, a dividing line and three platform buttons. A platform tap hides the
 * panel and requests the share record using _srouceDic. If the reply's "list" is a dictionary,
 * postRecord sets the link addresses, shares text and image, and shows the result in an alert.
 */
#include "core/ShareView.h"

#include "core/AppDelegate.h"
#include "core/Palette.h"
#include "core/Utility.h"
#include "core/ZTNetRequest.h"
#include "kit/services/Services.h"
#include "kit/ui/Make.h"
#include "kit/ui/Utf16.h"
#include "kit/ui/ViewController.h"

namespace kelvora {
namespace {

// Design sizes, multiplied by the layout scale.
constexpr double kPanelHeight = 409;
constexpr double kTitleHeight = 88;
constexpr double kCloseRightMargin = 30;
constexpr double kButtonRowHeight = 321;
constexpr double kSideButtonInset = 108;
constexpr double kPlatformButtonSide = 40;
// The line keeps this thickness at any scale.
constexpr double kLineHeight = 0.5;

// A field that is nil or null is treated as empty.
bool isMissing(const kit::Value& field) { return field.isNil() || field.isNull(); }

}  // namespace

ShareView::ShareView(kit::Rect frame) : BaseView(frame) {}

void ShareView::didCreate() {
    BaseView::didCreate();
    initSubView();
}

void ShareView::initSubView() {
    const double r = ratio();
    const double w = width();
    // The panel is 409 × scale high.
    foldsView()->setFrame({0, height(), w, kPanelHeight * r});
    addTitleAndClose(r);

    auto line = kit::make<kit::View>(kit::Rect{0, kTitleHeight * r, w, kLineHeight});
    line->setBackgroundColor(kit::Color::fromWhite(221.0 / 255));
    foldsView()->addSubview(line);

    // Centres the 40-high buttons in the row below the line. At scale 0.5: 44 + 0.5 + (160.5 − 40)
    // / 2 = 104.75.
    const double y = kTitleHeight * r + kLineHeight + (kButtonRowHeight * r - kPlatformButtonSide) / 2;
    // The three buttons sit left, centre and right, mirrored by the 108-unit inset. On a 375 width
    // at scale 0.5, their x values are 54, 167.5 and 281.
    _wechatTimelineButton = addPlatformButton(kSideButtonInset * r, y, "login_wechatTimeline@2x", "微信朋友圈",
                                              &ShareView::wechatTimelineClick);
    _wechatButton = addPlatformButton((w - kPlatformButtonSide) / 2, y, "login_wechat@2x", "微信好友",
                                      &ShareView::wechatClick);
    _sinaButton = addPlatformButton(w - kPlatformButtonSide - kSideButtonInset * r, y, "login_sina@2x", "新浪微博",
                                    &ShareView::sinaClick);
}

void ShareView::addTitleAndClose(double r) {
    const double w = width();
    auto title = kit::make<kit::Label>(kit::Rect{0, 0, w, kTitleHeight * r});
    title->setText("分享");
    title->setFont(Palette::font(15));
    title->setTextColor(Palette::grey02());
    title->setTextAlignment(kit::TextAlignment::Center);
    foldsView()->addSubview(title);

    const double side = kTitleHeight * r;
    // The close button is a square as tall as the title row, 30 × scale in from the right edge.
    _closeButton = kit::make<kit::Button>(kit::Rect{w - side - kCloseRightMargin * r, 0, side, side});
    _closeButton->setImage(kit::Image::named("button_close@2x"));
    // Right alignment puts the image against the square's right side.
    _closeButton->setContentHorizontalAlignment(kit::ContentHorizontalAlignment::Right);
    _closeButton->setAccessibilityLabel("关闭");
    // The closure holds the view weakly, so the button does not keep the panel alive.
    std::weak_ptr<kit::View> weakSelf = weak_from_this();
    _closeButton->addAction(
        [weakSelf](kit::Control&) {
            if (auto self = std::static_pointer_cast<ShareView>(weakSelf.lock())) self->closeClick();
        },
        kit::ControlEvent::TouchUpInside);
    foldsView()->addSubview(_closeButton);
}

std::shared_ptr<kit::Button> ShareView::addPlatformButton(double x, double y, const char* image, const char* label,
                                                          void (ShareView::*click)()) {
    auto button = kit::make<kit::Button>(kit::Rect{x, y, kPlatformButtonSide, kPlatformButtonSide});
    button->setImage(kit::Image::named(image));
    button->setAccessibilityLabel(label);
    std::weak_ptr<kit::View> weakSelf = weak_from_this();
    button->addAction(
        [weakSelf, click](kit::Control&) {
            // Calls the chosen member function on the still-living view; each button passes its
            // own handler.
            if (auto self = std::static_pointer_cast<ShareView>(weakSelf.lock())) ((*self).*click)();
        },
        kit::ControlEvent::TouchUpInside);
    foldsView()->addSubview(button);
    return button;
}

void ShareView::wechatTimelineClick() { shareWithType(kit::SocialPlatform::WechatTimeline); }

void ShareView::wechatClick() { shareWithType(kit::SocialPlatform::WechatSession); }

void ShareView::sinaClick() { shareWithType(kit::SocialPlatform::Sina); }

void ShareView::closeClick() { hide(); }

void ShareView::shareWithType(kit::SocialPlatform platform) {
    // The panel hides before the request, so it closes even when the request fails.
    hide();
    std::weak_ptr<kit::View> weakSelf = weak_from_this();
    ZTNetRequest::request().requestAction("", _srouceDic, "", true, [weakSelf, platform](kit::Value reply) {
        auto self = std::static_pointer_cast<ShareView>(weakSelf.lock());
        // A reply that arrives after the view is gone, or whose "list" is not a dictionary, does
        // nothing.
        if (self && reply["list"].isDictionary()) self->postRecord(platform, reply["list"]);
    });
}

// Both WeChat link addresses follow every share, whatever the platform.
void ShareView::postRecord(kit::SocialPlatform platform, const kit::Value& record) {
    auto social = kit::Services::social();
    // A missing address sets both link addresses to an empty string.
    std::string url = isMissing(record["url"]) ? "" : record["url"].stringValue();
    social->setWechatSessionUrl(url);
    social->setWechatTimelineUrl(url);

    kit::SocialShareContent content;
    content.text = shareText(record);
    content.resourceUrl = isMissing(record["image"]) ? "" : record["image"].stringValue();
    social->share(platform, content, presentingController(), [](const kit::SocialResponse& response) {
        // Only the success code shows the success text; every other code shows the failure text.
        Utility::topAlertView(response.code == kit::SocialSuccess ? successText : failureText);
    });
}

std::string ShareView::shareText(const kit::Value& record) {
    // Without a title the text is empty, even when a description is present.
    if (isMissing(record["title"])) return {};
    std::string text = record["title"].stringValue();
    // The description is appended directly, with no separator.
    if (!isMissing(record["description"])) text += record["description"].stringValue();
    // Length is counted in UTF-16 units, so characters outside the basic plane count as two.
    if (kit::utf16::length(text) <= longestUncutText) return text;
    // A cut inside a surrogate pair moves back to the character's start.
    return kit::utf16::substring(text, 0, cutLength) + "...";
}

}  // namespace kelvora
