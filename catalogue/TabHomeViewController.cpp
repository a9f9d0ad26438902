/*
 * Runs the home tab. Two title buttons in the navigation bar switch between the purchase page and
 * the buyer page, both made from the main storyboard and hosted in a slide switch view between the
 * navigation bar and the tab bar. Both pages report taps to gotoValue, which routes by the entry's
 * "type" to an article, goods, video, activity, web address, coupon or store page. The right bar
 * button opens the search sheet. gotoValue sets the flag that hides the bottom bar, and
 * viewWillDisappear clears it.
 */
#include "catalogue/TabHomeViewController.h"

#include "catalogue/BuyerModel.h"
#include "catalogue/BuyerViewController.h"
#include "catalogue/PurchaseViewController.h"
#include "catalogue/SearchViewController.h"
#include "core/ActivityPage.h"
#include "core/GoodsPage.h"
#include "core/Palette.h"
#include "core/SUNSlideSwitchView.h"
#include "core/ScreenPush.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/Weakly.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/Label.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/NavigationItem.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/StoryboardSegue.h"
#include "kit/ui/TabBar.h"
#include "kit/ui/TabBarController.h"

namespace kelvora {

namespace {

// The same identifier is used to start the segue in openStore and to recognise it in
// prepareForSegue.
constexpr const char* kStoreSegue = "ShopDetailsVC";

// Each button is 80 wide; x = 0 and x = 80 place the two side by side in the 160-wide title view.
std::shared_ptr<kit::Button> titleButton(const std::string& title, double x) {
    auto button = kit::make<kit::Button>(kit::Rect(x, 0, 80, 44));
    button->setTitle(title);
    button->setTitleColor(Palette::grey02());
    button->setTitleColor(Palette::accent(), kit::ControlState::Selected);
    button->titleLabel()->setFont(Palette::font(16));
    return button;
}

}  // namespace

std::shared_ptr<TabHomeViewController> TabHomeViewController::self() {
    return std::static_pointer_cast<TabHomeViewController>(shared_from_this());
}

void TabHomeViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    buildTitleButtons();
    auto storyboard = kit::Storyboard::main();
    // When a scene is not of the expected type the cast gives null; that page then gets no
    // delegate, and viewOfTab returns null for its index.
    _vc1 = std::dynamic_pointer_cast<PurchaseViewController>(storyboard->instantiate("PurchaseViewController"));
    _vc2 = std::dynamic_pointer_cast<BuyerViewController>(storyboard->instantiate("BuyerViewController"));
    if (_vc1) _vc1->setDelegate(self());
    if (_vc2) _vc2->setDelegate(self());
    kit::Rect screen = kit::Screen::main().bounds();
    // Height: the screen height minus the navigation bar's full height minus the tab bar's height.
    _slideSwitchView = kit::make<SUNSlideSwitchView>(kit::Rect(0, kit::NavigationBar::fullHeight, screen.width(), screen.height() - kit::NavigationBar::fullHeight - kit::TabBar::barHeight), true, 1);
    _slideSwitchView->setSlideSwitchViewDelegate(self());
    view()->addSubview(_slideSwitchView);
    _slideSwitchView->buildUI();
}

void TabHomeViewController::buildTitleButtons() {
    auto titles = kit::make<kit::View>(kit::Rect(0, 0, 160, 44));
    _purchaseBT = titleButton("全球购", 0);
    _buyerBT = titleButton("买手店", 80);
    for (const auto& button : {_purchaseBT, _buyerBT}) {
        button->addAction(kit::weakly(self(), &TabHomeViewController::titleButtonClick), kit::ControlEvent::TouchUpInside);
        titles->addSubview(button);
    }
    navigationItem()->setTitleView(titles);
    navigationItem()->setRightBarButtonItem(kit::BarButtonItem::withTitle(
        "搜索", kit::BarButtonItemStyle::Plain, kit::weakly(self(), &TabHomeViewController::headerSearchClick)));
}

void TabHomeViewController::viewWillDisappear(bool animated) {
    // Clears the flag that gotoValue sets before each route.
    if (hidesBottomBarWhenPushed()) setHidesBottomBarWhenPushed(false);
    BaseViewController::viewWillDisappear(animated);
}

// Two tabs, matching index 0 to _vc1 and index 1 to _vc2 in viewOfTab.
std::size_t TabHomeViewController::numberOfTab(SUNSlideSwitchView&) { return 2; }

std::shared_ptr<kit::ViewController> TabHomeViewController::viewOfTab(SUNSlideSwitchView&, std::size_t index) {
    if (index == 0) return _vc1;
    if (index == 1) return _vc2;
    return nullptr;
}

void TabHomeViewController::didselectTab(SUNSlideSwitchView&, std::size_t index) {
    // Any index past 1 leaves both title buttons as they are.
    if (index > 1) return;
    _purchaseBT->setSelected(index == 0);
    _buyerBT->setSelected(index == 1);
}

// Moves the pages only: the slide switch view's own selection stays as it is.
void TabHomeViewController::titleButtonClick(kit::Control& sender) {
    // Compared by address, so any sender other than the purchase button counts as the buyer
    // button.
    bool first = &sender == _purchaseBT.get();
    _purchaseBT->setSelected(first);
    _buyerBT->setSelected(!first);
    // The buyer page starts one view width to the right; on a 375-wide switch view the offset is
    // 375.
    double x = first ? 0 : _slideSwitchView->frame().width();
    _slideSwitchView->rootScrollView()->setContentOffset({x, 0}, true);
}

void TabHomeViewController::headerSearchClick() { SearchViewController::presentOver(*this); }

void TabHomeViewController::gotoValue(kit::ViewController&, const kit::Value& value) {
    // Set before the type is known, so an unknown type also leaves the flag set until this page
    // disappears.
    setHidesBottomBarWhenPushed(true);
    std::string type = value["type"].stringValue();
    kit::Value target = value["value"];
    // The same value serves as the identifier for most types; for "store", target itself is passed
    // on, so that a model can be told apart from a bare identifier.
    std::string id = target.stringValue();
    if (type == "article") {
        ScreenPush::push(*this, "MagazineViewController", {{"magazineID", id}});
    } else if (type == "goods") {
        GoodsPage::open(*this, id);
    } else if (type == "video") {
        ScreenPush::push(*this, "NewVideoDetailViewController", {{"videoID", id}});
    } else if (type == "activity") {
        // An activity opens at the theme address built from its identifier, while "url" uses the
        // value itself as the address.
        ActivityPage::open(*this, ActivityPage::themeAddress(id), id);
    } else if (type == "url") {
        ActivityPage::open(*this, id);
    } else if (type == "coupon") {
        ScreenPush::push(*this, "couponWebViewController", {{"titleStr", "分享有礼"}, {"couponsID", id}});
    } else if (type == "store") {
        openStore(target);
    } else {
        kit::Log::print("route of an unknown type ignored: " + type);
    }
}

// A store model from the lists goes through the segue; a banner's store identifier opens the
// store page by its record, as a store search does.
void TabHomeViewController::openStore(const kit::Value& value) {
    // The model travels as the segue's sender and reaches prepareForSegue.
    if (value.objectAs<BuyerModel>()) {
        performSegueWithIdentifier(kStoreSegue, value);
    } else if (!value.stringValue().empty()) {
        ScreenPush::push(*this, "ShopDetailsViewController",
                         {{"sourceDic", kit::Value::dictionary({{"store_id", value.stringValue()}})}});
    }
}

void TabHomeViewController::prepareForSegue(kit::StoryboardSegue& segue, const kit::Value& sender) {
    if (segue.identifier() == kStoreSegue && segue.destinationViewController()) {
        // Sets the destination's "status" key, which ShopDetailsViewController reads as its store
        // model.
        segue.destinationViewController()->setValueForKey("status", sender);
    }
}

}  // namespace kelvora
