/*
 * Runs the home tab. It covers the window with a start picture, builds three child pages inside a
 * slide switcher, and asks for a token; the first page starts loading only after the token reply,
 * which is also checked for an app update. Later tabs load when they are first selected. The
 * controller turns route dictionaries from its pages into segues or pushed screens. It listens for
 * search, reset-frame and network-status notifications. `_tokenState` makes sure a failed token
 * request is retried only when no request is running.
 */
#include "catalogue/MainViewController.h"

#include "core/Palette.h"

#include <sstream>
#include <vector>

#include "catalogue/HomeChildPage.h"
#include "catalogue/SearchViewController.h"
#include "core/ActivityPage.h"
#include "core/Notifications.h"
#include "core/SUNSlideSwitchView.h"
#include "core/ScreenPush.h"
#include "core/SpaceViewController.h"
#include "core/Utility.h"
#include "core/ZTNetRequest.h"
#include "kit/foundation/Config.h"
#include "kit/foundation/Log.h"
#include "kit/ui/AlertView.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/Color.h"
#include "kit/ui/Font.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/StoryboardSegue.h"
#include "kit/ui/TabBar.h"
#include "kit/ui/TabBarController.h"

namespace kelvora {
namespace {

const kit::Color& accentColor() {
    // Built once, on the first call, and shared after that.
    static const kit::Color color = Palette::accent();
    return color;
}

// The key of a segue's destination that takes the segue's sender.
const char* segueHandOverKey(const std::string& segue) {
    // For example, the sender of `GoodsDetailVC` is stored in the destination's `_goodID`. Any
    // other segue hands nothing over.
    if (segue == "MagazineVC") return "_magazineID";
    if (segue == "GoodsDetailVC") return "_goodID";
    if (segue == "NewVideoDetailVC") return "_videoID";
    return nullptr;
}

// The scene of a search entry's result list, by its `cate`; empty for an unknown kind.
std::string searchResultScene(const std::string& cate) {
    // `cate` values 1, 2 and 3 stand for goods, videos and stores, as the scene names show.
    if (cate == "1") return "GoodsListViewController";
    if (cate == "2") return "VideoListViewController";
    if (cate == "3") return "StoreListViewController";
    return "";
}

// The dictionary a notification carries: its object, else its user info.
kit::Value notificationDictionary(const kit::Notification& notification) {
    // When neither part is a dictionary, the result is an empty value, and lookups on it find
    // nothing.
    if (notification.object.isDictionary()) return notification.object;
    if (notification.userInfo.isDictionary()) return notification.userInfo;
    return {};
}

// Splits a version at each dot and drops trailing zeros. For example, "1.2.0" becomes {1, 2}, the
// same as "1.2".
std::vector<long long> versionComponents(const std::string& version) {
    std::vector<long long> components;
    std::stringstream stream(version);
    std::string part;
    while (std::getline(stream, part, '.')) components.push_back(kit::Value(part).integerValue());
    while (!components.empty() && components.back() == 0) components.pop_back();
    return components;
}

// When the configuration has no `app.version`, "1.0" is used.
std::string bundleVersion() { return kit::Config::shared().get("app.version", "1.0"); }

}  // namespace

std::shared_ptr<MainViewController> MainViewController::self() {
    return std::static_pointer_cast<MainViewController>(shared_from_this());
}

// Start ----------------------------------------------------------------------------------------------

void MainViewController::viewDidLoad() {
    // The start picture goes up first so it hides the building of the pages. The pages come before
    // the switcher, which reads them through `viewOfTab`. The token request comes after the pages,
    // because its reply starts `_vc1`.
    BaseViewController::viewDidLoad();
    showStartImage();
    makePages();
    makeSlideSwitchView();
    styleBars();
    requestToken();
    observeNotifications();
}

void MainViewController::showStartImage() {
    // The picture goes on the tab bar controller's view when there is one, so it covers the bars
    // as well.
    kit::ViewController::Ptr cover = tabBarController();
    if (!cover) cover = navigationController();
    auto host = cover ? cover->view() : view();
    _startImageView = kit::make<kit::ImageView>(kit::Screen::main().bounds());
    _startImageView->setImage(Utility::getStartPageImage("launchImage"));
    _startImageView->setBackgroundColor(kit::Color::whiteColor());
    host->addSubview(_startImageView);
}

void MainViewController::makePages() {
    // A scene that is not registered gives null; that page is skipped below, and `viewOfTab` then
    // returns null for its tab.
    _vc1 = instantiate("HomeLifeViewController");
    _vc2 = instantiate("HomeVideoViewController");
    _vc3 = instantiate("HomeActivityViewController");
    const std::pair<kit::ViewController::Ptr, const char*> titled[] = {
        {_vc1, "Kelvora生活"}, {_vc2, "视频GO"}, {_vc3, "活动"}};
    for (const auto& [page, title] : titled) {
        if (!page) continue;
        page->setTitle(title);
        addChildViewController(page);
        // Only pages that are a `HomeChildPage` report their routes back to this controller.
        if (auto child = std::dynamic_pointer_cast<HomeChildPage>(page)) child->setDelegate(self());
    }
}

// Below the status and navigation bars, above the tab bar, in screen points.
void MainViewController::makeSlideSwitchView() {
    kit::Rect screen = kit::Screen::main().bounds();
    _slideSwitchView = kit::make<SUNSlideSwitchView>(kit::Rect{0, kit::NavigationBar::fullHeight, screen.width(), screen.height() - kit::NavigationBar::fullHeight - kit::TabBar::barHeight});
    _slideSwitchView->setSlideSwitchViewDelegate(self());
    view()->addSubview(_slideSwitchView);
    _slideSwitchView->buildUI();
}

// Fixed at three, to match `_vc1` to `_vc3`.
std::size_t MainViewController::numberOfTab(SUNSlideSwitchView&) { return 3; }

std::shared_ptr<kit::ViewController> MainViewController::viewOfTab(SUNSlideSwitchView&, std::size_t index) {
    switch (index) {
        case 0: return _vc1;
        case 1: return _vc2;
        case 2: return _vc3;
        default: return nullptr;
    }
}

// Tab 0 is not loaded here, because the token reply starts it.
void MainViewController::didselectTab(SUNSlideSwitchView&, std::size_t index) {
    if (index == 1) startUpNetworkLoading(_vc2);
    if (index == 2) startUpNetworkLoading(_vc3);
}

void MainViewController::styleBars() {
    if (auto tabs = tabBarController()) tabs->tabBar()->setSelectedTintColor(accentColor());
    auto title = kit::make<kit::Label>();
    title->setText("Kelvora");
    title->setTextColor(accentColor());
    title->setFont(kit::Font::named("MFYueHei_Noncommercial-Regular", 19));
    title->setTextAlignment(kit::TextAlignment::Center);
    title->sizeToFit();
    navigationItem()->setTitleView(title);

    std::weak_ptr<MainViewController> weakSelf = self();
    navigationItem()->setRightBarButtonItem(
        kit::BarButtonItem::withTitle("搜索", kit::BarButtonItemStyle::Plain, [weakSelf](kit::BarButtonItem&) {
            if (auto strong = weakSelf.lock()) strong->headerSearchClick();
        }));
}

void MainViewController::requestToken() {
    std::weak_ptr<MainViewController> weakSelf = self();
    std::weak_ptr<kit::ViewController> weakFirstPage = _vc1;
    // While the state is `Asking`, `retryTokenIfFailed` sends nothing, so there is never a second
    // request at the same time.
    _tokenState = TokenState::Asking;
    ZTNetRequest::request().getToken(
        [weakSelf, weakFirstPage](kit::Value reply) {
            auto strong = weakSelf.lock();
            if (!strong) return;
            strong->_tokenState = TokenState::Received;
            // The first page waits for the token, so its first requests carry it.
            strong->startUpNetworkLoading(weakFirstPage.lock());
            strong->checkVersion(reply);
        },
        [weakSelf] {
            if (auto strong = weakSelf.lock()) strong->_tokenState = TokenState::Failed;
        });
}

// A launch whose token request failed (the server down for a moment, a stalled reply) would leave
// the home empty until a restart; one request at a time, so a slow answer is never doubled.
void MainViewController::retryTokenIfFailed() {
    if (_tokenState == TokenState::Failed) requestToken();
}

void MainViewController::observeNotifications() {
    auto& center = kit::NotificationCenter::defaultCenter();
    std::weak_ptr<MainViewController> weakSelf = self();
    auto owner = std::static_pointer_cast<const void>(shared_from_this());
    center.addObserver(owner, kSearchKeyNotification, [weakSelf](const kit::Notification& notification) {
        if (auto strong = weakSelf.lock()) strong->searchKeyNotification(notification);
    });
    center.addObserver(owner, kResetFrameNotification, [weakSelf](const kit::Notification& notification) {
        if (auto strong = weakSelf.lock()) strong->resetFrameNotification(notification);
    });
    // A change in network status is the cue to try again after a failed token request.
    center.addObserver(owner, kNetworkStatusNotification, [weakSelf](const kit::Notification&) {
        if (auto strong = weakSelf.lock()) strong->retryTokenIfFailed();
    });
}

void MainViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    // Each appearance also retries a failed token.
    retryTokenIfFailed();
    // The space screen is presented only on the first appearance.
    if (_spaceVC) return;
    _spaceVC = kit::make<SpaceViewController>();
    // Over the home rather than in its place: the start screen's fade uncovers the home, not a
    // white window.
    _spaceVC->setModalPresentationStyle(kit::ModalPresentationStyle::OverFullScreen);
    std::weak_ptr<MainViewController> weakSelf = self();
    presentViewController(_spaceVC, false, [weakSelf] {
        auto strong = weakSelf.lock();
        if (!strong) return;
        // The start picture stays for `startImageLinger` after the space screen appears, and is
        // then removed.
        strong->_startImageTimer = kit::RunLoop::main().after(startImageLinger, [weakSelf] {
            if (auto again = weakSelf.lock()) again->removeStartPageImage();
        });
    });
}

void MainViewController::removeStartPageImage() {
    if (!_startImageView) return;
    _startImageView->setHidden(true);
    _startImageView->removeFromSuperview();
}

void MainViewController::viewWillDisappear(bool animated) {
    // Clears the flag that `prepareForSegue` sets when this screen pushes another.
    if (hidesBottomBarWhenPushed()) setHidesBottomBarWhenPushed(false);
    BaseViewController::viewWillDisappear(animated);
}

void MainViewController::headerSearchClick() { SearchViewController::presentOver(*this); }

// Version check -------------------------------------------------------------------------------------

bool MainViewController::isNewerVersion(const std::string& candidate, const std::string& current) {
    // `std::vector` compares element by element, so {1, 10} is greater than {1, 9}, and {1, 2, 1}
    // is greater than {1, 2}.
    return versionComponents(candidate) > versionComponents(current);
}

void MainViewController::checkVersion(const kit::Value& tokenReply) {
    kit::Value update = tokenReply["update"];
    // A reply without an `update` dictionary, or one that offers no newer version, shows no alert.
    if (!update.isDictionary()) return;
    if (!isNewerVersion(update["update_version"].stringValue(), bundleVersion())) return;
    // Only the string "1" makes the update forced, and only a forced update also gets the "退出"
    // button.
    bool forced = update["update_need"].stringValue() == "1";
    std::vector<std::string> buttons = forced ? std::vector<std::string>{"退出", "更新"} : std::vector<std::string>{"更新"};
    auto alert = kit::make<kit::AlertView>(update["update_title"].stringValue(), update["update_intro"].stringValue(),
                                           self(), std::nullopt, buttons);
    // The tag is how `alertViewClickedButtonAtIndex` recognises the alert as an update alert.
    alert->setTag(forced ? forcedUpdateAlertTag : optionalUpdateAlertTag);
    alert->show();
}

// Every button of an update alert leads to the store: "更新" plainly, and "退出" of a forced update
// because the old version cannot be used any longer.
void MainViewController::alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex) {
    (void)buttonIndex;
    if (alert.tag() == forcedUpdateAlertTag || alert.tag() == optionalUpdateAlertTag) Utility::gotoupdateapp("");
}

// Routes --------------------------------------------------------------------------------------------

void MainViewController::gotoValue(kit::ViewController& sender, const kit::Value& value) {
    (void)sender;
    std::string type = value["type"].stringValue();
    std::string target = value["value"].stringValue();
    // A route without a value is logged and dropped. A route of an unknown type is dropped without
    // a log.
    if (target.empty()) {
        kit::Log::print("route without a value ignored: " + value.description());
        return;
    }
    if (type == "article") {
        performSegueWithIdentifier("MagazineVC", target);
    } else if (type == "goods") {
        performSegueWithIdentifier("GoodsDetailVC", target);
    } else if (type == "video") {
        performSegueWithIdentifier("NewVideoDetailVC", target);
    } else if (type == "activity") {
        // An activity opens its theme address built from the identifier, and the identifier is
        // also passed on.
        ActivityPage::open(*this, ActivityPage::themeAddress(target), target);
    } else if (type == "url") {
        ActivityPage::open(*this, target);
    } else if (type == "coupon") {
        ScreenPush::push(*this, "couponWebViewController", {{"titleStr", "分享有礼"}, {"couponsID", target}});
    }
}

void MainViewController::prepareForSegue(kit::StoryboardSegue& segue, const kit::Value& sender) {
    // Set before every segue, so every screen pushed this way hides the bottom bar.
    setHidesBottomBarWhenPushed(true);
    const char* key = segueHandOverKey(segue.identifier());
    // The route value that `gotoValue` passed as the segue's sender lands in the destination's
    // key.
    if (key && segue.destinationViewController()) segue.destinationViewController()->setValueForKey(key, sender);
}

// Notifications -------------------------------------------------------------------------------------

void MainViewController::searchKeyNotification(const kit::Notification& notification) {
    kit::Value entry = notificationDictionary(notification);
    // An entry of an unknown `cate` pushes nothing.
    std::string scene = searchResultScene(entry["cate"].stringValue());
    if (scene.empty()) return;
    auto list = instantiate(scene);
    if (!list) return;
    list->setValueForKey("_configDic", entry);
    pushOnSelectedTab(list);
}

void MainViewController::pushOnSelectedTab(const kit::ViewController::Ptr& screen) {
    auto tabs = tabBarController();
    // Without a tab bar controller, the screen is pushed on this controller's own navigation
    // stack.
    kit::ViewController::Ptr selected = tabs ? tabs->selectedViewController() : navigationController();
    auto stack = std::dynamic_pointer_cast<kit::NavigationController>(selected);
    if (!stack || !stack->topViewController()) return;
    // The flag is set on the screen that will sit below the new one.
    stack->topViewController()->setHidesBottomBarWhenPushed(true);
    stack->pushViewController(screen, true);
}

void MainViewController::resetFrameNotification(const kit::Notification& notification) {
    kit::Value request = notificationDictionary(notification);
    // A single notification may both switch tabs and reload the first page.
    if (request.has(kTabbarIndex)) selectTabAndPush(request);
    if (request.has(kUpdatePage)) reloadFirstPage();
}

void MainViewController::selectTabAndPush(const kit::Value& request) {
    auto tabs = tabBarController();
    if (!tabs) return;
    long long index = request[kTabbarIndex].integerValue();
    // An index outside the tab bar's controllers is logged and ignored, so `setSelectedIndex` only
    // gets valid values.
    if (index < 0 || index >= static_cast<long long>(tabs->viewControllers().size())) {
        kit::Log::print("reset to a tab out of range ignored: " + std::to_string(index));
        return;
    }
    tabs->setSelectedIndex(static_cast<int>(index));
    std::string scene = request[kSubIdentifier].stringValue();
    // Without a sub identifier, the tab is only selected.
    if (scene.empty()) return;
    auto screen = instantiate(scene);
    if (screen) pushOnSelectedTab(screen);
}

void MainViewController::reloadFirstPage() {
    auto page = std::dynamic_pointer_cast<HomeChildPage>(_vc1);
    if (!page) return;
    // Clearing MARKER first lets `startUpNetworkLoading` run its first load again instead of
    // returning early.
    page->setMARKER(false);
    page->startUpNetworkLoading();
}

void MainViewController::startUpNetworkLoading(const kit::ViewController::Ptr& page) {
    if (auto child = std::dynamic_pointer_cast<HomeChildPage>(page)) child->startUpNetworkLoading();
}

kit::ViewController::Ptr MainViewController::instantiate(const std::string& scene) const {
    // Uses this controller's own storyboard, or the main one when it has none.
    auto board = storyboard() ? storyboard() : kit::Storyboard::main();
    // A missing scene is logged and gives null, and every caller checks for that.
    if (!board->hasScene(scene)) {
        kit::Log::print("no scene " + scene);
        return nullptr;
    }
    return board->instantiate(scene);
}

}  // namespace kelvora
