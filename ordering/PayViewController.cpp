/*
 * Runs the confirm-order checkout. It loads the order preview from _sourceDic, shows address,
 * goods, coupon and amount sections, then submits order.ordersub for the chosen payment method and
 * passes the reply to Alipay or WeChat Pay. viewDidLoad registers for ORDER_PAY_NOTIFICATION,
 * builds the table and the bottom bar, and only then sends the load request. takeOrder then fills
 * the fields that the table and the bar read. Address and coupon choices come back from other
 * screens through gotoValue and selectDic, each of which reloads only its own section. The payment
 * result leads either to the success page or to the order list on the user-centre tab.
 */
#include "ordering/PayViewController.h"

#include "core/ActivityPage.h"
#include "core/AppDelegate.h"
#include "core/BaseView.h"
#include "core/Notifications.h"
#include "core/Palette.h"
#include "core/PayResult.h"
#include "core/TableViewSeparator.h"
#include "core/Utility.h"
#include "core/ZTNetRequest.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/services/Services.h"
#include "kit/services/WechatService.h"
#include "kit/ui/ActionSheet.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/TabBarController.h"
#include "kit/ui/WeakAction.h"
#include "ordering/AddressTableViewCell.h"
#include "ordering/AddressViewController.h"
#include "ordering/CouponsValueTableViewCell.h"
#include "ordering/CouponsView.h"
#include "ordering/GoodsAmountTableViewCell.h"
#include "ordering/GoodsSectionView.h"
#include "ordering/GoodsTableViewCell.h"
#include "ordering/PaySuccesViewController.h"
#include "ordering/PayingScreen.h"
#include "ordering/PaymentDispatch.h"
#include "ordering/TBBaseGoodsFrame.h"
#include "ordering/TBGoodsModel.h"

namespace kelvora {

namespace {
// The table's section order. Every section shows once an order is loaded, and none shows before.
enum Section { kAddress, kGoods, kCoupon, kAmount, kSectionCount };
constexpr const char* kAddAddressID = "AddAddressTableViewCell";
constexpr double kBarHeight = 49;
constexpr double kAddAddressHeight = 66;
const char* const kOrderUnconfirmed = "订单提交结果确认中，请在待付款订单中查看";
}  // namespace

PayViewController::PayViewController() {
    // Anything other than a dictionary becomes an empty dictionary, so the later set calls always
    // have a dictionary to write into.
    declareKey("_sourceDic", [this](const kit::Value& value) { _sourceDic = value.isDictionary() ? value : kit::Value::dictionary(); },
               [this] { return _sourceDic; });
}

// Removes the ORDER_PAY_NOTIFICATION observer added in viewDidLoad, which was registered under
// this object.
PayViewController::~PayViewController() { kit::NotificationCenter::defaultCenter().removeObserver(this); }

std::shared_ptr<PayViewController> PayViewController::self() {
    return std::static_pointer_cast<PayViewController>(shared_from_this());
}

void PayViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    navigationItem()->setTitle("确认订单");
    std::weak_ptr<PayViewController> weakSelf = self();
    // The observer holds the page weakly, so a result that arrives after the page is gone is
    // dropped.
    kit::NotificationCenter::defaultCenter().addObserver(
        std::static_pointer_cast<const void>(shared_from_this()), ORDER_PAY_NOTIFICATION,
        [weakSelf](const kit::Notification& note) {
            if (auto strong = weakSelf.lock()) strong->getOrderPayResult(note.object, note.userInfo);
        });
    kit::Rect bounds = view()->bounds();
    const double top = kit::NavigationBar::fullHeight;
    // The table fills the space between the navigation bar and the 49-point bottom bar.
    _tableview = kit::make<kit::TableView>(kit::Rect{0, top, bounds.width(), bounds.height() - top - kBarHeight});
    _tableview->setAutoresizingMask(kit::Autoresizing::FlexibleWidth | kit::Autoresizing::FlexibleHeight);
    _tableview->setTableFooterView(kit::make<kit::View>());
    _tableview->registerClass<CouponsValueTableViewCell>(CouponsValueTableViewCell::reuseID);
    _tableview->registerClass<AddressTableViewCell>(AddressTableViewCell::reuseID);
    _tableview->registerClass<GoodsTableViewCell>(GoodsTableViewCell::reuseID);
    _tableview->registerClass<GoodsAmountTableViewCell>(GoodsAmountTableViewCell::reuseID);
    _tableview->setDataSource(self());
    _tableview->setDelegate(self());
    view()->addSubview(_tableview);
    makeBottomBar();
    // Loading runs last because takeOrder writes into _numLB and _moneyLB, which makeBottomBar
    // creates.
    loadOrder();
}

void PayViewController::makeBottomBar() {
    const double r = ratio();
    kit::Rect bounds = view()->bounds();
    auto bar = kit::make<kit::View>(kit::Rect{0, bounds.height() - kBarHeight, bounds.width(), kBarHeight});
    bar->setAutoresizingMask(kit::Autoresizing::FlexibleWidth | kit::Autoresizing::FlexibleTopMargin);
    bar->setBackgroundColor(kit::Color::whiteColor());
    bar->addSubview(Palette::hairlineView({0, 0, bounds.width(), 0.5}));
    _numLB = Palette::label(13, Palette::grey04());
    _numLB->setFrame({30 * r, 0, 180 * r, kBarHeight});
    _moneyLB = Palette::label(14, Palette::accent());
    // The amount label takes the width left between the count label and the pay button, which
    // starts 230*r from the right edge.
    _moneyLB->setFrame({_numLB->frame().maxX(), 0, bounds.width() - 230 * r - _numLB->frame().maxX(), kBarHeight});
    _payBT = kit::make<kit::Button>(kit::Rect{bounds.width() - 230 * r, 6, 200 * r, kBarHeight - 12});
    _payBT->setCornerRadius(4);
    _payBT->setBackgroundColor(Palette::accent());
    _payBT->setTitle("立即支付");
    _payBT->setTitleColor(kit::Color::whiteColor());
    _payBT->addAction(kit::weakAction(self(), &PayViewController::payClick), kit::ControlEvent::TouchUpInside);
    for (const auto& item : std::initializer_list<std::shared_ptr<kit::View>>{_numLB, _moneyLB, _payBT}) bar->addSubview(item);
    view()->addSubview(bar);
}

// Loading ---------------------------------------------------------------------------------------

void PayViewController::loadOrder() {
    std::weak_ptr<PayViewController> weakSelf = self();
    // _sourceDic is sent as it stands; its keys decide which preview the server returns.
    ZTNetRequest::request().requestAction("", _sourceDic, "", false, [weakSelf](kit::Value reply) {
        if (auto strong = weakSelf.lock()) strong->takeOrder(reply);
    });
}

void PayViewController::takeOrder(const kit::Value& reply) {
    // Goods are always rebuilt from the reply.
    _goodsList.clear();
    const kit::Value list = reply["list"];
    // Address, pay list, usable coupons and coupon are replaced only when the reply has the right
    // type, so a reply without an address keeps the earlier one.
    if (list["address"].isDictionary()) _addressDic = list["address"];
    if (list["paylist"].isArray()) _payList = list["paylist"];
    // The order is always replaced. A nil order makes numberOfSections return 0, which hides the
    // whole table.
    _listDic = list["order"];
    if (_listDic["canUse"].isArray()) _canUses = _listDic["canUse"];
    // The store id is copied into the source as sid, so submit, which starts from a copy of
    // _sourceDic, sends it too.
    if (_listDic.has("store_id")) _sourceDic.set("sid", _listDic["store_id"].stringValue());
    if (_listDic["coupon"].isDictionary()) _couponDic = _listDic["coupon"];
    _numLB->setText("共计：" + _listDic["goods_num"].stringValue() + "件");
    _moneyLB->setText("合计：¥" + _listDic["total"].stringValue());
    takeGoods(_listDic["goodsList"]);
    _tableview->reloadData();
}

void PayViewController::takeGoods(const kit::Value& groups) {
    _goodsList = TBBaseGoodsFrame::framesWithGroups(groups, false, &_activityDic);
}

// The table -------------------------------------------------------------------------------------

int PayViewController::numberOfSections(kit::TableView&) { return _listDic.isNil() ? 0 : kSectionCount; }

int PayViewController::numberOfRows(kit::TableView&, int section) {
    // The goods section has one row per frame; every other section has exactly one row.
    return section == kGoods ? static_cast<int>(_goodsList.size()) : 1;
}

std::shared_ptr<kit::TableViewCell> PayViewController::cellForRow(kit::TableView& tableView, const kit::IndexPath& indexPath) {
    switch (indexPath.section) {
        case kAddress: {
            // Without an address dictionary, a plain add-address cell is built each time instead
            // of being dequeued.
            if (!_addressDic.isDictionary()) {
                auto cell = kit::make<kit::TableViewCell>(kit::TableViewCellStyle::Default, kAddAddressID);
                cell->textLabel()->setText("＋ 添加收货地址");
                cell->textLabel()->setFont(Palette::font(14));
                cell->setAccessoryType(kit::TableViewCellAccessoryType::DisclosureIndicator);
                return cell;
            }
            auto cell = tableView.dequeueReusableCellAs<AddressTableViewCell>(AddressTableViewCell::reuseID, indexPath);
            cell->setAccessoryType(kit::TableViewCellAccessoryType::DisclosureIndicator);
            cell->configWithAddressTableViewCell(_addressDic, false);
            return cell;
        }
        case kGoods: {
            auto cell = tableView.dequeueReusableCellAs<GoodsTableViewCell>(GoodsTableViewCell::reuseID, indexPath);
            cell->setDelegate(self());
            // at() throws if the row falls outside _goodsList, so the row count and this list must
            // come from the same takeGoods.
            cell->configWithGoodsTableViewCell(_goodsList.at(static_cast<std::size_t>(indexPath.row)), false);
            return cell;
        }
        case kCoupon: {
            auto cell = tableView.dequeueReusableCellAs<CouponsValueTableViewCell>(CouponsValueTableViewCell::reuseID, indexPath);
            // Shows the current coupon's condition, or the no-coupon text when there is no coupon
            // dictionary.
            cell->valueLB()->setText(_couponDic.isDictionary() ? _couponDic["coupon_cond"].stringValue() : "暂无优惠劵");
            return cell;
        }
        default: {
            auto cell = tableView.dequeueReusableCellAs<GoodsAmountTableViewCell>(GoodsAmountTableViewCell::reuseID, indexPath);
            cell->configWithGoodsAmountTableViewCell(_listDic, false);
            return cell;
        }
    }
}

double PayViewController::heightForRow(kit::TableView& tableView, const kit::IndexPath& indexPath) {
    switch (indexPath.section) {
        case kAddress:
            // An address row is measured for the table's current width. The add-address row uses a
            // fixed 66 points.
            return _addressDic.isDictionary()
                       ? AddressTableViewCell::calculateHeightWithDictionary(_addressDic, tableView.frame().width(), false)
                       : kAddAddressHeight;
        case kGoods: return _goodsList.at(static_cast<std::size_t>(indexPath.row))->cellHeight();
        case kCoupon: return 88 * ratio();
        default: return GoodsAmountTableViewCell::cellHeight(_listDic, false);
    }
}

// Only the goods section has a header (the store header built below); the other sections have
// none.
double PayViewController::heightForHeader(kit::TableView&, int section) { return section == kGoods ? 90 * ratio() : 0; }

double PayViewController::heightForFooter(kit::TableView&, int) { return 20 * ratio(); }

std::shared_ptr<kit::View> PayViewController::viewForHeader(kit::TableView& tableView, int section) {
    // Returns null for every other section, which matches their header height of 0.
    if (section != kGoods) return nullptr;
    auto header = kit::make<GoodsSectionView>(kit::Rect{0, 0, tableView.frame().width(), 90 * ratio()});
    header->configWidthGoodsSectionView(_listDic, false);
    return header;
}

void PayViewController::willDisplayCell(kit::TableView& tableView, kit::TableViewCell& cell, const kit::IndexPath& indexPath) {
    TableViewSeparator::willDisplayCell(tableView, cell, indexPath);
}

void PayViewController::didSelectRow(kit::TableView& tableView, const kit::IndexPath& indexPath) {
    tableView.deselectRow(indexPath, true);
    std::weak_ptr<PayViewController> weakSelf = self();
    if (indexPath.section == kAddress) {
        // The address list gets this page as its delegate, so a picked address comes back through
        // gotoValue.
        pushScene(addressListScene, [weakSelf](kit::ViewController& screen) {
            auto list = dynamic_cast<AddressViewController*>(&screen);
            if (auto strong = weakSelf.lock(); strong && list) list->setDelegate(strong);
        });
    } else if (indexPath.section == kGoods) {
        // A good without an id opens the goods detail with an empty goodID.
        std::string goodsId = _goodsList.at(static_cast<std::size_t>(indexPath.row))->status()->goodID().value_or("");
        pushScene("GoodsDetailViewController", [goodsId](kit::ViewController& page) { page.setValueForKey("goodID", goodsId); });
    } else if (indexPath.section == kCoupon) {
        openCoupons();
    }
}

void PayViewController::pushScene(const std::string& identifier,
                                  const std::function<void(kit::ViewController&)>& prepare) {
    auto screen = kit::Storyboard::main()->instantiate(identifier);
    auto navigation = navigationController();
    if (!screen || !navigation) return;
    prepare(*screen);
    // This is set on this page before the push, so the pushed screen is shown without the tab bar.
    setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(screen, true);
}

void PayViewController::willMoveToParentViewController(kit::ViewController* parent) {
    BaseViewController::willMoveToParentViewController(parent);
    // The coupons view lives on the navigation controller's view, so it is removed when this page
    // leaves its parent (parent is null).
    if (!parent && _couponsView) _couponsView->removeFromSuperview();
}

// Without a current coupon there is nothing to choose from.
void PayViewController::openCoupons() {
    if (!_couponDic.isDictionary()) return;
    // Created on the first open with the usable coupons and the coupon current at that moment;
    // later opens reuse it and only show it.
    if (!_couponsView) {
        _couponsView = kit::make<CouponsView>(view()->bounds());
        _couponsView->setSourceArr(_canUses);
        _couponsView->setSourceDic(_couponDic);
        _couponsView->setDelegate(self());
        if (auto navigation = navigationController()) navigation->view()->addSubview(_couponsView);
    }
    _couponsView->show();
}

void PayViewController::gotoValue(kit::ViewController&, const kit::Value& address) {
    _addressDic = address;
    // Only the address section is reloaded. The new dictionary also makes payClick go past its
    // address check.
    _tableview->reloadSections({kAddress});
}

void PayViewController::selectDic(CouponsView&, const kit::Value& coupon) {
    _couponDic = coupon;
    // The chosen coupon is the one submit sends as cpid.
    _tableview->reloadSections({kCoupon});
}

void PayViewController::activityDic(GoodsTableViewCell&, const kit::Value& promotion) {
    // Opens the activity page for the promotion's sp_id.
    std::string id = promotion["sp_id"].stringValue();
    ActivityPage::open(*this, ActivityPage::themeAddress(id), id);
}

// Paying ----------------------------------------------------------------------------------------

void PayViewController::payClick() {
    // Without an address the shopper gets an alert and no sheet.
    if (!_addressDic.isDictionary()) return Utility::topAlertView("请添加地址");
    // With no payment methods, tapping pay does nothing.
    if (_payList.count() == 0) return;
    std::vector<std::string> titles;
    for (const kit::Value& method : _payList.items()) titles.push_back(method["payment_name"].stringValue());
    auto sheet = kit::make<kit::ActionSheet>(std::string("请选择支付方式"), self(), std::string("取消"), std::nullopt, titles);
    sheet->showInView(view().get());
}

void PayViewController::actionSheetClickedButtonAtIndex(kit::ActionSheet&, int buttonIndex) {
    // Any index outside the method list, including negative ones, submits nothing.
    if (buttonIndex < 0 || static_cast<std::size_t>(buttonIndex) >= _payList.count()) return;
    submit(static_cast<std::size_t>(buttonIndex));
}

// One submission at a time: a second choice while one is on its way sends nothing.
void PayViewController::submit(std::size_t methodIndex) {
    if (_submitting) return;
    // A copy keeps the submit keys out of _sourceDic.
    kit::Value parameters = _sourceDic.copy();
    parameters.set("c", "order.ordersub");
    parameters.set("addid", _addressDic["address_id"].stringValue());
    parameters.set("payid", _payList[methodIndex]["payment_id"].stringValue());
    if (_couponDic.isDictionary()) parameters.set("cpid", _couponDic["cl_id"].stringValue());
    // WeChat is checked before _submitting is set, so a missing or unsupported app leaves the page
    // ready to submit again.
    if (_payList[methodIndex]["payment_code"].stringValue() == "wxpay") {
        auto wechat = kit::Services::wechat();
        if (!wechat->isWXAppInstalled() || !wechat->isWXAppSupportApi()) return Utility::topAlertView("请检查微信是否已安装");
    }
    _submitting = true;
    std::weak_ptr<PayViewController> weakSelf = self();
    ZTNetRequest::request().requestAction(
        "", parameters, "", false,
        [weakSelf, methodIndex](kit::Value reply) {
            if (auto strong = weakSelf.lock()) strong->startPayment(methodIndex, reply["msg"]);
        },
        [weakSelf](RequestFailureKind kind) {
            auto strong = weakSelf.lock();
            if (!strong) return;
            strong->_submitting = false;
            // Only a lost answer, where the order may already exist, leads away. Other failures
            // leave the checkout open so the shopper can try again.
            if (kind == RequestFailureKind::AnswerLost) strong->orderMayBeMade();
        });
}

// The goods of a made order have left the cart: submitting again would only be refused, and the
// order, if made, waits on the unpaid tab of the order list.
void PayViewController::orderMayBeMade() {
    Utility::topAlertView(kOrderUnconfirmed);
    // With an empty id the order list opens without a detail on top.
    payFailurewithOrderID("");
}

void PayViewController::startPayment(std::size_t methodIndex, const kit::Value& payload) {
    _submitting = false;
    std::string code = _payList[methodIndex]["payment_code"].stringValue();
    // A code other than alipay or wxpay stops here, after the order was submitted, with no payment
    // started and _orderID unchanged.
    if (code != "alipay" && code != "wxpay") return;
    _orderID = payload["order_id"].stringValue();
    // The order is made: a payment that cannot start leads to it, as a failed payment does, rather
    // than leaving a checkout whose goods have left the cart.
    std::weak_ptr<PayViewController> weakSelf = self();
    auto cannotStart = [weakSelf] {
        if (auto strong = weakSelf.lock()) strong->payFailurewithOrderID(strong->_orderID);
    };
    // The paying screen is marked before dispatch, so PayingScreen::takesResult lets this page
    // take the result notification.
    PayingScreen::began(self());
    if (code == "alipay") PaymentDispatch::sendAlipay(payload, cannotStart);
    else PaymentDispatch::sendWXPay(payload, cannotStart);
}

// Only the payment started here is told here; the checkout shows no order to read again after
// another screen's. A payment being confirmed may be paid: the order list behind its detail shows
// every order, so that going back finds it whichever state the shop gives it.
void PayViewController::getOrderPayResult(const kit::Value& result, const kit::Value& userInfo) {
    // Results from payments started on another screen are ignored here.
    if (!PayingScreen::takesResult(*this)) return;
    if (PayResult::isSuccess(result)) return paySuccess();
    Utility::topAlertView(PayResult::failureMessage(userInfo));
    // For example, a confirming result opens allOrdersListTab with the detail on top; any other
    // failure opens unpaidListTab.
    payFailurewithOrderID(_orderID, PayResult::isConfirming(userInfo) ? allOrdersListTab : unpaidListTab);
}

void PayViewController::paySuccess() { PaySuccesViewController::pushOver(*this, _orderID); }

// The order on the user-centre tab: its order list (the pending-payment page unless told
// otherwise), and the order's detail on top when there is an order to show.
void PayViewController::payFailurewithOrderID(const std::string& orderID, const char* listTab) {
    auto tabs = tabBarController();
    auto own = navigationController();
    std::shared_ptr<kit::NavigationController> centre;
    // This runs only when the tab bar has a controller at userCentreTab; otherwise the tabs are
    // left as they are.
    if (tabs && tabs->viewControllers().size() > static_cast<std::size_t>(userCentreTab)) {
        centre = std::dynamic_pointer_cast<kit::NavigationController>(tabs->viewControllers()[userCentreTab]);
        if (centre) {
            // The user-centre stack is reset without animation and rebuilt as the list, then the
            // detail, so going back from the detail finds the list.
            centre->popToRootViewController(false);
            if (auto list = kit::Storyboard::main()->instantiate(orderListScene)) {
                // The list page is chosen through its typeIndex key.
                list->setValueForKey("typeIndex", listTab);
                list->setHidesBottomBarWhenPushed(true);
                centre->pushViewController(list, false);
            }
            auto detail = orderID.empty() ? nullptr : kit::Storyboard::main()->instantiate(orderDetailScene);
            if (detail) {
                detail->setValueForKey("orderID", orderID);
                centre->pushViewController(detail, false);
            }
        }
        // The tab is switched after the stack is rebuilt, so the tab opens already showing the
        // list or the detail.
        tabs->setSelectedIndex(userCentreTab);
    }
    // On the user-centre tab's own stack the checkout left with the first pop; popping again
    // would take away the order list and detail just shown.
    if (own && own != centre) own->popToRootViewController(false);
}

}  // namespace kelvora
