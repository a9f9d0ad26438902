/*
 * Builds the page shown after a successful payment, along with its exits. pushOver instantiates
 * the scene, passes the order id through the orderID key and pushes the page. That key routes to
 * setOrderID, which hides the share button when the id is empty. viewDidLoad lays out the mark,
 * the texts and three buttons. The two leave buttons pop the stack and then post
 * kResetFrameNotification with the tab to show. The share button creates a ShareView on first use
 * and keeps it.
 */
#include "ordering/PaySuccesViewController.h"

#include "core/ShareView.h"
#include "core/AppDelegate.h"
#include "core/Notifications.h"
#include "core/Palette.h"
#include "core/ZTCustom.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/Label.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/WeakAction.h"

namespace kelvora {

namespace {
constexpr double kMargin = 30;
constexpr double kMarkSide = 120;
constexpr double kButtonHeight = 80;
// These tab indices go to the home container inside the reset notification.
constexpr int kOrderListTab = 4;
constexpr int kHomeTab = 0;

std::shared_ptr<kit::Button> borderedButton(const std::string& title, const kit::Rect& frame) {
    auto button = kit::make<kit::Button>(frame);
    button->setTitle(title);
    button->setTitleColor(Palette::accent());
    button->titleLabel()->setFont(Palette::font(15));
    button->setBorderColor(Palette::accent());
    button->setBorderWidth(0.5);
    button->setCornerRadius(4);
    return button;
}

}  // namespace

void PaySuccesViewController::pushOver(kit::ViewController& payer, const std::string& orderID) {
    auto page = kit::Storyboard::main()->instantiate(sceneName);
    auto navigation = payer.navigationController();
    // Without a scene or a navigation stack nothing is pushed, and the payer stays where it is.
    if (!page || !navigation) return;
    page->setValueForKey("orderID", orderID);
    payer.setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(page, true);
}

PaySuccesViewController::PaySuccesViewController() {
    // The key lets the id be set before the view exists. In that case setOrderID only stores it,
    // because the share button is still null.
    declareKey("orderID", [this](const kit::Value& value) { setOrderID(value.stringValue()); },
               [this] { return kit::Value(_orderID); });
}

PaySuccesViewController::~PaySuccesViewController() {
    // The share sheet lives on the navigation controller's view: it goes with the page.
    if (_shareView) _shareView->removeFromSuperview();
}

void PaySuccesViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("支付成功");
    navigationItem()->setHidesBackButton(true);
    view()->setBackgroundColor(kit::Color::whiteColor());
    const double r = ratio();
    addSuccessMark(kit::NavigationBar::fullHeight + 80 * r);
    // The buttons start 200*r below the bottom of the mark, which leaves room for the title and
    // the note.
    addButtons(kit::NavigationBar::fullHeight + 80 * r + kMarkSide * r + 200 * r);
    // Applies the id again now that the share button exists, hiding the button if the id is empty.
    setOrderID(_orderID);
}

void PaySuccesViewController::addSuccessMark(double top) {
    const double r = ratio();
    const double w = view()->bounds().width();
    auto mark = Palette::label(30, kit::Color::whiteColor());
    mark->setText("✓");
    mark->setTextAlignment(kit::TextAlignment::Center);
    mark->setBackgroundColor(Palette::accent());
    mark->setFrame({(w - kMarkSide * r) / 2, top, kMarkSide * r, kMarkSide * r});
    // A radius of half the side turns the square label into a circle.
    mark->setCornerRadius(kMarkSide * r / 2);
    mark->setClipsToBounds(true);
    auto title = Palette::label(18, Palette::grey02());
    title->setText("支付成功");
    title->setTextAlignment(kit::TextAlignment::Center);
    title->setFrame({0, mark->frame().maxY() + kMargin * r, w, 24});
    auto note = Palette::label(13, Palette::grey06());
    note->setText("我们会尽快为您发货");
    note->setTextAlignment(kit::TextAlignment::Center);
    note->setFrame({0, title->frame().maxY() + 8, w, 18});
    for (const auto& label : {mark, title, note}) view()->addSubview(label);
}

void PaySuccesViewController::addButtons(double top) {
    const double r = ratio();
    const double m = kMargin * r;
    const double w = view()->bounds().width();
    // Two half-width buttons, with one margin at each side and one between. For example, w 375 and
    // m 15 (r 0.5) give half = (375 - 45) / 2 = 165.
    const double half = (w - 3 * m) / 2;
    // The actions hold the page weakly, so the buttons do not keep it alive.
    auto self = std::static_pointer_cast<PaySuccesViewController>(shared_from_this());
    _lookOrderButton = borderedButton("查看订单", {m, top, half, kButtonHeight * r});
    _lookOrderButton->addAction(kit::weakAction(self, &PaySuccesViewController::lookOrderClick),
                                kit::ControlEvent::TouchUpInside);
    // The home button takes the shared bottom-button style instead of the accent border.
    _backMainButton = ZTCustom::buttonBottomWithRect({2 * m + half, top, half, kButtonHeight * r});
    _backMainButton->setTitle("返回首页");
    _backMainButton->addAction(kit::weakAction(self, &PaySuccesViewController::backMainClick),
                               kit::ControlEvent::TouchUpInside);
    // The share button spans the full inner width, one margin below the first row.
    _shareButton = borderedButton("分享订单", {m, top + kButtonHeight * r + m, w - 2 * m, kButtonHeight * r});
    _shareButton->addAction(kit::weakAction(self, &PaySuccesViewController::shareClick),
                            kit::ControlEvent::TouchUpInside);
    for (const auto& button : {_lookOrderButton, _backMainButton, _shareButton}) view()->addSubview(button);
}

// The share request needs the order's id; without one there is nothing to share.
void PaySuccesViewController::setOrderID(std::string orderID) {
    _orderID = std::move(orderID);
    // The check is needed because setOrderID can run before viewDidLoad has created the button.
    if (_shareButton) _shareButton->setHidden(_orderID.empty());
}

void PaySuccesViewController::shareClick() {
    // An empty id also stops a tap that reaches this method.
    if (_orderID.empty()) return;
    // The view is created once and reused. It is added to the navigation controller's view, not
    // the page's, which is why the destructor removes it. Without a navigation controller it is
    // made but never added.
    if (!_shareView) {
        _shareView = kit::make<ShareView>();
        _shareView->setPresentingController(shared_from_this());
        if (auto navigation = navigationController()) navigation->view()->addSubview(_shareView);
    }
    // The source is set on every tap, so it always carries the current id.
    _shareView->setSrouceDic(kit::Value::dictionary({{"c", "share.index"}, {"id", _orderID}, {"type", "pay"}}));
    _shareView->show();
}

void PaySuccesViewController::lookOrderClick() {
    // kSubIdentifier names the order-list scene for the container to open on tab 4.
    leaveToTab(kit::Value::dictionary({{kTabbarIndex, kOrderListTab}, {kSubIdentifier, orderListScene}}));
}

void PaySuccesViewController::backMainClick() { leaveToTab(kit::Value::dictionary({{kTabbarIndex, kHomeTab}})); }

// The stack is popped before the home container is told: the page may lie on the very stack that
// the container then pushes the order list on, and a pop after that push would take the list away.
void PaySuccesViewController::leaveToTab(const kit::Value& reset) {
    if (auto navigation = navigationController()) navigation->popToRootViewController(true);
    kit::NotificationCenter::defaultCenter().post(kResetFrameNotification, reset);
}

}  // namespace kelvora
