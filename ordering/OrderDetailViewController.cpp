/*
 * Loads the order through reloadData, whose latest reply takeDetail turns into _listDic,
 * _orderModel, the goods frames and the line texts. The table and the bar read only those. Taps
 * from the bar come back through orderDetailView and go out through the same reloadData with an
 * action, or open another screen. A serial number drops replies that a newer request has
 * overtaken, and payment notifications and later appearances start a fresh load.
 */
#include "ordering/OrderDetailViewController.h"

#include "core/AppDelegate.h"
#include "core/BaseView.h"
#include "core/GoodsPage.h"
#include "core/Notifications.h"
#include "core/Palette.h"
#include "core/PayResult.h"
#include "core/TableViewSeparator.h"
#include "core/Utility.h"
#include "core/ZTNetRequest.h"
#include "kit/foundation/Json.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Screen.h"
#include "kit/ui/StoryboardSegue.h"
#include "ordering/AddressTableViewCell.h"
#include "ordering/GoodsAmountShowCouponCell.h"
#include "ordering/GoodsTableViewCell.h"
#include "ordering/OrderSectionView.h"
#include "ordering/OrderStatusTableViewCell.h"
#include "ordering/PaySuccesViewController.h"
#include "ordering/PayingScreen.h"

namespace kelvora {

namespace {
// The enum order is the table's section order. kAmounts has no case of its own: it falls to the
// default branches.
enum Section { kStatus, kPaymentLine, kAddress, kGoods, kAmounts, kSectionCount };
// This cell is not registered with the table, so dequeueReusableCell can return null and
// paymentLineCell creates it.
constexpr const char* kPaymentLineID = "cell";

// Only these two states get the amount line; every other state gets the logistics line.
bool isAmountState(long long state) { return state == 0 || state == 10; }
}  // namespace

OrderDetailViewController::OrderDetailViewController() {
    // Exposes _orderID for key-value setting. It must be set before viewDidLoad, which sends the
    // first load.
    declareKey("orderID", [this](const kit::Value& value) { _orderID = value.stringValue(); },
               [this] { return kit::Value(_orderID); });
}

OrderDetailViewController::~OrderDetailViewController() { kit::NotificationCenter::defaultCenter().removeObserver(this); }

std::shared_ptr<OrderDetailViewController> OrderDetailViewController::self() {
    return std::static_pointer_cast<OrderDetailViewController>(shared_from_this());
}

void OrderDetailViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    const double top = kit::NavigationBar::fullHeight;
    const kit::Rect bounds = view()->bounds();
    _tableview = kit::make<kit::TableView>(
        kit::Rect{0, top, bounds.width(), bounds.height() - top - OrderDetailView::barHeight});
    _tableview->setTableFooterView(kit::make<kit::View>());
    _tableview->registerClass<OrderStatusTableViewCell>(OrderStatusTableViewCell::reuseID);
    _tableview->registerClass<AddressTableViewCell>(AddressTableViewCell::reuseID);
    _tableview->registerClass<GoodsTableViewCell>(GoodsTableViewCell::reuseID);
    _tableview->registerClass<GoodsAmountShowCouponCell>(GoodsAmountShowCouponCell::reuseID);
    // self() needs the controller to be owned by a shared_ptr, as every call here does.
    _tableview->setDataSource(self());
    _tableview->setDelegate(self());
    // Hidden until the first reply; takeDetail shows it.
    _tableview->setHidden(true);
    view()->addSubview(_tableview);
    _orderDetailView = kit::make<OrderDetailView>(
        kit::Rect{0, bounds.height() - OrderDetailView::barHeight, bounds.width(), OrderDetailView::barHeight});
    _orderDetailView->setDelegate(self());
    view()->addSubview(_orderDetailView);
    // The observer is registered before the first load, so no payment result is missed while it
    // runs.
    observePayments();
    reloadOrder();
}

void OrderDetailViewController::observePayments() {
    std::weak_ptr<OrderDetailViewController> weakSelf = self();
    kit::NotificationCenter::defaultCenter().addObserver(
        std::static_pointer_cast<const void>(shared_from_this()), ORDER_PAY_NOTIFICATION,
        [weakSelf](const kit::Notification& note) {
            // Captured weakly so the notification centre does not keep the screen alive.
            if (auto strong = weakSelf.lock()) strong->getOrderPayResult(note.object, note.userInfo);
        });
}

// Only the screen the shopper paid on tells the result; whoever paid, the shop may have taken the
// order, so the detail reads it again.
void OrderDetailViewController::getOrderPayResult(const kit::Value& result, const kit::Value& userInfo) {
    if (PayingScreen::takesResult(*this)) {
        // On success the early return skips the reload, since the success page is pushed over this
        // screen.
        if (PayResult::isSuccess(result)) return PaySuccesViewController::pushOver(*this, _paySheet->orderId());
        Utility::topAlertView(PayResult::failureMessage(userInfo));
    }
    reloadOrder();
}

void OrderDetailViewController::reloadOrder() {
    reloadData(kit::Value::dictionary({{"c", "order.orderDtail"}, {"oid", _orderID}}));
}

// The order may have changed while other screens lay over this one (a payment, above all).
void OrderDetailViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // The first appearance is skipped because viewDidLoad has just loaded the order.
    if (_appeared) reloadOrder();
    _appeared = true;
}

// A change is never answered from the cache; of several requests only the latest answer shows.
void OrderDetailViewController::reloadData(const kit::Value& parameters) {
    bool deleting = parameters["action"].stringValue() == "del";
    // Every request takes a new serial, and a reply is used only if its serial is still the
    // latest. For example, a load (1) followed by a cancel (2): if 1 answers after 2, it is
    // dropped.
    long long serial = ++_loadSerial;
    std::weak_ptr<OrderDetailViewController> weakSelf = self();
    ZTNetRequest::request().requestAction(
        "", parameters, "", !parameters.has("action"), [weakSelf, serial, deleting](kit::Value reply) {
            auto strong = weakSelf.lock();
            if (!strong || serial != strong->_loadSerial) return;
            kit::Log::print("订单详情的数据==", kit::Json::encode(reply));
            // A deletion's reply is never shown; the screen is popped instead.
            if (deleting) {
                if (auto navigation = strong->navigationController()) navigation->popViewController(true);
                return;
            }
            strong->takeDetail(reply);
        });
}

void OrderDetailViewController::takeDetail(const kit::Value& reply) {
    // A reply without a dictionary list leaves _listDic nil. The table then has no sections and
    // the model is null, which hides every bar button.
    _listDic = reply["list"].isDictionary() ? reply["list"] : kit::Value();
    _payList = _listDic["paylist"];
    setTitle(_listDic["order_status"].stringValue());
    _orderModel = _listDic.isNil() ? nullptr : OrderModel::statusWithDictionary(_listDic);
    _orderDetailView->setModel(_orderModel);
    if (isAmountState(_listDic["order_state"].integerValue())) {
        _amountText = "付款金额：" + _listDic["total"].stringValue();
        _paymentText = _listDic["payment_name"].stringValue();
    } else {
        // The prefix keeps _logisticsText non-empty even when ex_notice is empty, and
        // showsLogistics reads only that.
        _logisticsText = "物流跟踪：" + _listDic["ex_notice"].stringValue();
    }
    _goodsList = TBBaseGoodsFrame::framesWithLines(_listDic["goodlist"]);
    _tableview->setHidden(false);
    _tableview->reloadData();
}

void OrderDetailViewController::orderDetailView(OrderDetailView&, unsigned orderType,
                                                const std::shared_ptr<OrderModel>& orderModel) {
    // orderModel is captured by reference, which is sound because change runs only inside this
    // call.
    auto change = [this, &orderModel](const char* action) {
        reloadData(kit::Value::dictionary({{"c", "order.orderDtail"}, {"oid", orderModel->order_id}, {"action", action}}));
    };
    switch (orderType) {
        case kOrderPay:
            // Without an array paylist, the pay tap does nothing.
            if (_payList.isArray()) _paySheet->show(self(), _payList, orderModel->order_id);
            break;
        // The order id is the segue sender, and prepareForSegue passes it on.
        case kOrderTrack: performSegueWithIdentifier(trackSegue, orderModel->order_id); break;
        case kOrderConfirm: change("receive"); break;
        case kOrderCancel: change("cancel"); break;
        case kOrderDelete: change("del"); break;
        case kOrderComment: performSegueWithIdentifier(commentSegue, orderModel->order_id); break;
        default: break;
    }
}

void OrderDetailViewController::prepareForSegue(kit::StoryboardSegue& segue, const kit::Value& sender) {
    setHidesBottomBarWhenPushed(true);
    // Hands the sender's order id to the opened screen.
    if (auto destination = segue.destinationViewController()) destination->setValueForKey("_orderID", sender.stringValue());
}

// The table -----------------------------------------------------------------------------------------

int OrderDetailViewController::numberOfSections(kit::TableView&) { return _listDic.isNil() ? 0 : kSectionCount; }

int OrderDetailViewController::numberOfRows(kit::TableView&, int section) {
    // The goods section has one row per goods frame; every other section has exactly one row.
    return section == kGoods ? static_cast<int>(_goodsList.size()) : 1;
}

std::shared_ptr<kit::TableViewCell> OrderDetailViewController::paymentLineCell(kit::TableView& tableView) {
    auto cell = tableView.dequeueReusableCell(kPaymentLineID);
    if (!cell) {
        cell = kit::make<kit::TableViewCell>(kit::TableViewCellStyle::Value1, kPaymentLineID);
        cell->textLabel()->setFont(Palette::font(14));
        cell->textLabel()->setTextColor(Palette::grey04());
        cell->textLabel()->setNumberOfLines(0);
        cell->detailTextLabel()->setFont(Palette::font(14));
        cell->detailTextLabel()->setTextColor(Palette::grey04());
        cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    }
    // The same cell shows either the logistics text with a disclosure arrow, or the amount with
    // the payment name; the choice is remade on every dequeue.
    cell->textLabel()->setText(showsLogistics() ? _logisticsText : _amountText);
    cell->detailTextLabel()->setText(showsLogistics() ? "" : _paymentText);
    cell->setAccessoryType(showsLogistics() ? kit::TableViewCellAccessoryType::DisclosureIndicator
                                            : kit::TableViewCellAccessoryType::None);
    return cell;
}

std::shared_ptr<kit::TableViewCell> OrderDetailViewController::cellForRow(kit::TableView& tableView,
                                                                          const kit::IndexPath& indexPath) {
    switch (indexPath.section) {
        case kStatus: {
            auto cell = tableView.dequeueReusableCellAs<OrderStatusTableViewCell>(OrderStatusTableViewCell::reuseID, indexPath);
            cell->setTexts("订单状态：" + _listDic["order_status"].stringValue(),
                           "订单编号：" + _listDic["order_sn"].stringValue(),
                           "下单时间：" + _listDic["add_time"].stringValue());
            return cell;
        }
        case kPaymentLine: return paymentLineCell(tableView);
        case kAddress: {
            auto cell = tableView.dequeueReusableCellAs<AddressTableViewCell>(AddressTableViewCell::reuseID, indexPath);
            cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
            cell->configWithAddressTableViewCell(_listDic, false);
            return cell;
        }
        case kGoods: {
            auto cell = tableView.dequeueReusableCellAs<GoodsTableViewCell>(GoodsTableViewCell::reuseID, indexPath);
            // at() throws if the row outruns _goodsList, so rows must come from numberOfRows over
            // the same list.
            const auto& frame = _goodsList.at(static_cast<std::size_t>(indexPath.row));
            cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
            // Every frame is marked in stock before the cell reads it.
            frame->status()->setIsHasStock(true);
            cell->configWithGoodsTableViewCell(frame, false);
            return cell;
        }
        // Reached only by kAmounts, the last section.
        default: {
            auto cell = tableView.dequeueReusableCellAs<GoodsAmountShowCouponCell>(GoodsAmountShowCouponCell::reuseID, indexPath);
            cell->configWithGoodsAmountShowCouponCell(_listDic);
            return cell;
        }
    }
}

double OrderDetailViewController::heightForRow(kit::TableView& tableView, const kit::IndexPath& indexPath) {
    switch (indexPath.section) {
        case kStatus: return OrderStatusTableViewCell::cellHeight();
        case kPaymentLine:
            // The amount line is a fixed 100·ratio. The logistics line is its text height at
            // screen width − 50 plus 60·ratio: 34 high with ratio 1 gives 94.
            if (!showsLogistics()) return 100 * ratio();
            return Utility::getTextString(&_logisticsText, Palette::font(14),
                                          static_cast<float>(kit::Screen::main().width() - 50)).height +
                   60 * ratio();
        case kAddress:
            return AddressTableViewCell::calculateHeightWithDictionary(_listDic, tableView.frame().width(), false);
        case kGoods: return _goodsList.at(static_cast<std::size_t>(indexPath.row))->cellHeight();
        default: return GoodsAmountShowCouponCell::cellHeight();
    }
}

double OrderDetailViewController::heightForHeader(kit::TableView&, int section) {
    // Only the goods section has a header; the store header above the goods.
    return section == kGoods ? OrderSectionView::height() : 0;
}

// Every section gets a 20·ratio footer as spacing.
double OrderDetailViewController::heightForFooter(kit::TableView&, int) { return 20 * ratio(); }

std::shared_ptr<kit::View> OrderDetailViewController::viewForHeader(kit::TableView& tableView, int section) {
    if (section != kGoods) return nullptr;
    // A new header is built on each call and given the current model.
    auto header = kit::make<OrderSectionView>(kit::Rect{0, 0, tableView.frame().width(), OrderSectionView::height()});
    header->setModel(_orderModel);
    return header;
}

void OrderDetailViewController::willDisplayCell(kit::TableView& tableView, kit::TableViewCell& cell,
                                                const kit::IndexPath& indexPath) {
    TableViewSeparator::willDisplayCell(tableView, cell, indexPath);
}

void OrderDetailViewController::didSelectRow(kit::TableView& tableView, const kit::IndexPath& indexPath) {
    // Only the logistics line opens tracking, and only once a model has loaded.
    if (indexPath.section == kPaymentLine && showsLogistics() && _orderModel) {
        performSegueWithIdentifier(trackSegue, _orderModel->order_id);
    } else if (indexPath.section == kGoods) {
        // A goods entry without an id opens the goods page with an empty id.
        GoodsPage::open(*this, _goodsList.at(static_cast<std::size_t>(indexPath.row))->status()->goodID().value_or(""));
    }
    // Deselecting after every tap leaves no row highlighted.
    tableView.deselectRow(indexPath, true);
}

}  // namespace kelvora
