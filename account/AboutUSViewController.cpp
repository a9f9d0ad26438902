/*
 * Builds the about page when its view loads: the shop name and the version label stacked under the
 * navigation bar, then two full-width white buttons. A button's tap reaches protocolClick or
 * serviceClick, and both hand a title and a second-server address to openPage. openPage
 * instantiates the storyboard's web page scene, fills its keys and pushes it. Sizes are design
 * points scaled by ratio().
 */
#include "account/AboutUSViewController.h"

#include "core/AppDelegate.h"
#include "core/Palette.h"
#include "core/ZTNetRequest.h"
#include "kit/foundation/Config.h"
#include "kit/foundation/Weakly.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Storyboard.h"

namespace kelvora {

namespace {
constexpr const char* kWebPageScene = "WebViewController";

}  // namespace

// A non-empty second.endpoint setting is used as given. Otherwise "api/index.php" is appended
// straight to endpointHost() with no separator added, and protocolAddress() then appends
// "?c=member.protocol" to that.
std::string AboutUSViewController::secondEndpoint() {
    std::string configured = kit::Config::shared().get("second.endpoint");
    return configured.empty() ? ZTNetRequest::endpointHost() + "api/index.php" : configured;
}

void AboutUSViewController::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    setTitle("关于Kelvora");
    view()->setBackgroundColor(Palette::background());
    const double r = ratio();
    const double w = view()->bounds().width();
    auto name = Palette::label(24, Palette::accent());
    name->setFrame(kit::Rect(0, kit::NavigationBar::fullHeight + 120 * r, w, 60 * r));
    name->setTextAlignment(kit::TextAlignment::Center);
    name->setText("Kelvora全球购");
    view()->addSubview(name);
    _versionLB = Palette::label(14, Palette::grey06());
    _versionLB->setFrame(kit::Rect(0, name->frame().maxY() + 10 * r, w, 40 * r));
    _versionLB->setTextAlignment(kit::TextAlignment::Center);
    _versionLB->setText("版本 " + kit::Config::shared().get("app.version", "1.0"));
    view()->addSubview(_versionLB);
    // The second button starts 100r + 1 below the first, which is 100r high, leaving a one-point
    // strip of the background between them. With r = 0.5 and top = 300, the first covers 300 to
    // 350 and the second starts at 351.
    double top = _versionLB->frame().maxY() + 80 * r;
    _protocolButton = addPageButton(top, "Kelvora用户协议", &AboutUSViewController::protocolClick);
    _serviceButton = addPageButton(top + 100 * r + 1, "Kelvora服务条款", &AboutUSViewController::serviceClick);
}

std::shared_ptr<kit::Button> AboutUSViewController::addPageButton(double top, const char* title,
                                                                  void (AboutUSViewController::*click)()) {
    auto button = kit::make<kit::Button>(kit::Rect(0, top, view()->bounds().width(), 100 * ratio()));
    button->setBackgroundColor(kit::Color::whiteColor());
    button->setTitle(title);
    button->setTitleColor(Palette::grey02());
    button->titleLabel()->setFont(Palette::font(14));
    // shared_from_this needs the controller to be owned by a shared_ptr when the view loads, as a
    // storyboard instance is.
    auto self = std::static_pointer_cast<AboutUSViewController>(shared_from_this());
    button->addAction(kit::weakly(self, click), kit::ControlEvent::TouchUpInside);
    view()->addSubview(button);
    return button;
}

void AboutUSViewController::protocolClick() { openPage("Kelvora用户协议", protocolAddress()); }

void AboutUSViewController::serviceClick() { openPage("Kelvora服务条款", serviceAddress()); }

void AboutUSViewController::openPage(const std::string& title, const std::string& address) {
    auto stack = navigationController();
    auto page = kit::Storyboard::main()->instantiate(kWebPageScene);
    // Without a navigation controller or a registered web page scene, nothing is pushed and the
    // tap has no effect.
    if (!stack || !page) return;
    setHidesBottomBarWhenPushed(true);
    page->setValueForKey("titleStr", title);
    page->setValueForKey("urlString", address);
    page->setValueForKey("isNoShareButton", true);
    stack->pushViewController(page, true);
}

}  // namespace kelvora
