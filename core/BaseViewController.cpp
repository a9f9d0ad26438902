/*
 * Decides once, as the view loads, whether the screen draws its own navigation bar. If so, it
 * builds that bar with a single item and an optional back button; the status-bar style follows
 * from whether the bar was built.
 */
#include "core/BaseViewController.h"

#include "kit/ui/BarButtonItem.h"
#include "kit/ui/Device.h"
#include "kit/ui/Image.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Screen.h"

namespace kelvora {

namespace {

// From this system version on the status bar lies over the screen's content.
constexpr double statusBarOverlapsFromVersion = 7;

bool statusBarOverlapsContent() {
    return kit::Device::current().systemVersionNumber() >= statusBarOverlapsFromVersion;
}

}  // namespace

kit::StatusBarStyle BaseViewController::preferredStatusBarStyle() const {
    // _navBar is set only by buildOwnNavigationBar or setNavBar, so its presence stands for the
    // own black bar.
    return _navBar ? kit::StatusBarStyle::LightContent : kit::StatusBarStyle::Default;
}

void BaseViewController::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    if (navigationBarIsHidden()) buildOwnNavigationBar();
}

bool BaseViewController::navigationBarIsHidden() const {
    auto navigation = navigationController();
    // A screen outside any navigation controller counts as not hidden and gets no own bar.
    return navigation && navigation->isNavigationBarHidden();
}

void BaseViewController::buildOwnNavigationBar() {
    const bool overlaps = statusBarOverlapsContent();
    // Example: on system version 7 or later the bar is first laid at the application frame's
    // origin, 44 high. It is then moved to y 0 and given the full bar height, so it also covers
    // the area under the status bar.
    const kit::Rect area = overlaps ? kit::Screen::main().applicationFrame() : kit::Screen::main().bounds();
    _navBar = kit::make<kit::NavigationBar>(kit::Rect{area.x(), area.y(), area.width(), ownBarContentHeight});
    _navBar->setBarTintColor(kit::Color::blackColor());
    _navBar->setTintColor(kit::Color::whiteColor());
    kit::TextAttributes title;
    title.color = kit::Color::whiteColor();
    _navBar->setTitleTextAttributes(title);
    if (overlaps) _navBar->setFrame({area.x(), 0, area.width(), kit::NavigationBar::fullHeight});
    view()->addSubview(_navBar);

    _navItem = std::make_shared<kit::NavigationItem>();
    _navBar->pushNavigationItem(_navItem, false);
    // The virtual call runs here, after construction, so a subclass's answer is honoured.
    if (createNavigationItemLeftBack()) addBackButton();
}

void BaseViewController::addBackButton() {
    // Weak capture: the controller's view holds the bar, which holds the item and this button's
    // block.
    std::weak_ptr<kit::ViewController> weakSelf = weak_from_this();
    auto back = kit::BarButtonItem::withImage(kit::Image::named("item_back"), kit::BarButtonItemStyle::Plain,
                                              [weakSelf](kit::BarButtonItem&) {
                                                  auto self = std::dynamic_pointer_cast<BaseViewController>(weakSelf.lock());
                                                  if (self) self->onBack();
                                              });
    _navItem->setLeftBarButtonItem(back);
}

void BaseViewController::onBack() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

}  // namespace kelvora
