/*
 * Lists the shopper's orders under a tab strip, with one table section per order made of goods
 * rows and a closing order row. Every load and order action goes through reloadData, which tags
 * each request with a rising serial and drops answers that are not the latest. takeList wraps the
 * reply's list in lazy model and frame collections and reloads the table. The tab is kept as text
 * in _typeIndex. Order buttons arrive through the cell delegate and open the pay sheet, follow a
 * segue with the order id, or send an action whose answer is the refreshed list.
 */
#include "ordering/MyOrderViewController.h"

#include "core/AppDelegate.h"
#include "core/GoodsPage.h"
#include "core/Notifications.h"
#include "core/PayResult.h"
#include "core/TableViewSeparator.h"
#include "core/Utility.h"
#include "core/ZTNetRequest.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Screen.h"
#include "kit/ui/StoryboardSegue.h"
#include "ordering/GoodsTableViewCell.h"
#include "ordering/OrderSectionView.h"
#include "ordering/OrderTableViewCell.h"
#include "ordering/PaySuccesViewController.h"
#include "ordering/PayingScreen.h"

namespace kelvora {

namespace {
const std::vector<std::string> kTabTitles = {"全部", "待付款", "待发货", "待收货", "待评价"};
// Tab 0 means all orders on screen, but the request sends this type instead.
constexpr const char* kAllOrdersType = "5";
}  // namespace

MyOrderViewController::MyOrderViewController() {
    // Lets a storyboard or a caller preset the tab through the "typeIndex" key before the view
    // loads.
    declareKey("typeIndex", [this](const kit::Value& value) { _typeIndex = value.stringValue(); },
               [this] { return kit::Value(_typeIndex); });
}

// Stops payment notifications for this controller when it is destroyed.
MyOrderViewController::~MyOrderViewController() { kit::NotificationCenter::defaultCenter().removeObserver(this); }

std::shared_ptr<MyOrderViewController> MyOrderViewController::self() {
    // Valid only once the controller is owned by a shared_ptr; the table, tab strip and cells take
    // this pointer as their delegate.
    return std::static_pointer_cast<MyOrderViewController>(shared_from_this());
}

void MyOrderViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("我的订单");
    std::weak_ptr<MyOrderViewController> weakSelf = self();
    // The observer callback holds a weak reference, so a notification after destruction does
    // nothing.
    kit::NotificationCenter::defaultCenter().addObserver(
        std::static_pointer_cast<const void>(shared_from_this()), ORDER_PAY_NOTIFICATION,
        [weakSelf](const kit::Notification& note) {
            if (auto strong = weakSelf.lock()) strong->getOrderPayResult(note.object, note.userInfo);
        });
    _tabIndexView = kit::make<TabIndexView>(kTabTitles);
    _tabIndexView->setDelegate(self());
    view()->addSubview(_tabIndexView);
    double top = _tabIndexView->frame().maxY();
    _tableview = kit::make<kit::TableView>(
        kit::Rect{0, top, view()->bounds().width(), kit::Screen::main().height() - top});
    _tableview->setTableFooterView(kit::make<kit::View>());
    _tableview->registerClass<GoodsTableViewCell>(GoodsTableViewCell::reuseID);
    _tableview->registerClass<OrderTableViewCell>(OrderTableViewCell::reuseID);
    _tableview->setDataSource(self());
    _tableview->setDelegate(self());
    view()->addSubview(_tableview);
    // Defaults to the first tab when nothing was preset; the load itself happens in
    // viewWillAppear.
    if (_typeIndex.empty()) _typeIndex = "0";
}

void MyOrderViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // Converts the stored text back to a number; text that does not start with a number gives 0.
    _tabIndexView->setCurrentIndex(std::atol(_typeIndex.c_str()));
    // Reloads on every appearance, so returning from a detail or payment screen shows fresh data.
    reloadTab();
}

void MyOrderViewController::setTabIndexViewToIndex(long index) {
    if (_tabIndexView) _tabIndexView->setCurrentIndex(index);
    // Stored before the load so that tabIndexViewToIndex requests this tab.
    _typeIndex = std::to_string(index);
    tabIndexViewToIndex(index);
    if (_tableview) _tableview->setContentOffset({0, 0});
}

void MyOrderViewController::tabIndexViewToIndex(long index) {
    // An index outside the five tabs leaves the previous type in place but still reloads.
    if (index >= 0 && index < static_cast<long>(kTabTitles.size())) _typeIndex = std::to_string(index);
    reloadTab();
}

// Tab 0 asks for every order ("5"), for loads and changes alike. A change is never answered from
// the cache; of several requests under way only the latest answer is shown.
void MyOrderViewController::reloadData(const kit::Value& parameters) {
    // Copied so that the caller's parameters keep their type when tab 0 is swapped for the
    // all-orders type.
    kit::Value sent = parameters.copy();
    // A type of 0 becomes "5"; tab 2, for example, is sent as "2" unchanged.
    if (sent["type"].intValue() == 0) sent.set("type", kAllOrdersType);
    // Each request takes the next serial. If tab 1 and then tab 3 are chosen quickly, serials n
    // and n+1 go out, and only the n+1 answer is applied, even when n's answer arrives later.
    long long serial = ++_loadSerial;
    std::weak_ptr<MyOrderViewController> weakSelf = self();
    ZTNetRequest::request().requestAction("", sent, "", !sent.has("action"), [weakSelf, serial](kit::Value reply) {
        auto strong = weakSelf.lock();
        // A reply is applied only if the controller still lives and no newer request has gone out
        // since.
        if (strong && serial == strong->_loadSerial) strong->takeList(reply);
    });
}

void MyOrderViewController::takeList(const kit::Value& reply) {
    const kit::Value list = reply["list"];
    // Both collections are built from the same list, so section i of the orders and section i of
    // the goods come from the same order record.
    _orderList = LazyModels<OrderModel>(list, [](const kit::Value& order) { return OrderModel::statusWithDictionary(order); });
    _goodsList = LazyModels<TBBaseGoodsFrame::Frames>(list, [](const kit::Value& order) {
        return std::make_shared<TBBaseGoodsFrame::Frames>(TBBaseGoodsFrame::framesWithLines(order["goodlist"]));
    });
    // The pay methods for the pay sheet come with each list answer and replace the previous ones.
    _payList = reply["paylist"];
    // The table may not exist yet when an answer arrives; the data is still stored for the first
    // table load.
    if (_tableview) _tableview->reloadData();
}

// Order actions -------------------------------------------------------------------------------------

void MyOrderViewController::orderTableViewCell(OrderTableViewCell&, unsigned orderType,
                                               const std::shared_ptr<OrderModel>& orderModel) {
    const std::string& orderId = orderModel->order_id;
    // Captures orderId by reference to the model's field; the lambda is called only inside this
    // switch, while orderModel is held by the caller.
    auto change = [this, &orderId](const char* action) {
        // Each action sends the current tab with the order id, and the reply is the refreshed list
        // for that tab.
        reloadData(kit::Value::dictionary(
            {{"c", "order.getOrderList"}, {"type", _typeIndex}, {"action", action}, {"oid", orderId}}));
    };
    switch (orderType) {
        case kOrderPay:
            // The sheet opens only when the last answer brought at least one pay method.
            if (_payList.isArray() && _payList.count() > 0) _paySheet->show(self(), _payList, orderId);
            break;
        // The order id travels as the segue sender; prepareForSegue hands it to the destination.
        case kOrderTrack: performSegueWithIdentifier(trackSegue, orderId); break;
        case kOrderConfirm: change("receive"); break;
        case kOrderCancel: change("cancel"); break;
        case kOrderDelete: change("del"); break;
        case kOrderComment: performSegueWithIdentifier(commentSegue, orderId); break;
        default: break;
    }
}

void MyOrderViewController::goodsID(GoodsTableViewCell&, const std::string& goodsId) {
    GoodsPage::open(*this, goodsId);
}

// Only the screen the shopper paid on tells the result; to this list another screen's payment may
// have changed an order, so it reads its tab again without a word. A payment of its own that is
// being confirmed may be with the shop already: it reads the tab again too, so that it no longer
// offers to pay an order the shop took.
void MyOrderViewController::getOrderPayResult(const kit::Value& result, const kit::Value& userInfo) {
    if (!PayingScreen::takesResult(*this)) return reloadTab();
    if (PayResult::isSuccess(result)) return paySuccess();
    Utility::topAlertView(PayResult::failureMessage(userInfo));
    if (PayResult::isConfirming(userInfo)) reloadTab();
}

// Uses the order id that the pay sheet was last opened with.
void MyOrderViewController::paySuccess() { PaySuccesViewController::pushOver(*this, _paySheet->orderId()); }

void MyOrderViewController::reloadTab() {
    reloadData(kit::Value::dictionary({{"c", "order.getOrderList"}, {"type", _typeIndex}}));
}

void MyOrderViewController::prepareForSegue(kit::StoryboardSegue& segue, const kit::Value& sender) {
    setHidesBottomBarWhenPushed(true);
    auto destination = segue.destinationViewController();
    if (!destination) return;
    // The detail screen takes "orderID"; the tracking and comment screens get "_orderID", which
    // the tracking screen maps to the same field.
    destination->setValueForKey(segue.identifier() == detailSegue ? "orderID" : "_orderID", sender.stringValue());
}

// The table -----------------------------------------------------------------------------------------

int MyOrderViewController::numberOfSections(kit::TableView&) { return static_cast<int>(_orderList.size()); }

// The goods rows are counted from the record when the table reaches the order, so an order's
// frames are made only when needed.
int MyOrderViewController::numberOfRows(kit::TableView&, int section) {
    // One row per goods entry plus the trailing order row, so an order with no goods still has
    // that one row.
    return static_cast<int>(_orderList.record(static_cast<std::size_t>(section))["goodlist"].count()) + 1;
}

std::shared_ptr<kit::TableViewCell> MyOrderViewController::cellForRow(kit::TableView& tableView,
                                                                      const kit::IndexPath& indexPath) {
    // at() is where the lazy collection yields this order's frames, building them the first time
    // the section is reached.
    const auto& frames = *_goodsList.at(static_cast<std::size_t>(indexPath.section));
    // Rows past the goods frames fall through to the order row.
    if (static_cast<std::size_t>(indexPath.row) < frames.size()) {
        auto cell = tableView.dequeueReusableCellAs<GoodsTableViewCell>(GoodsTableViewCell::reuseID, indexPath);
        const auto& frame = frames[static_cast<std::size_t>(indexPath.row)];
        cell->setDelegate(self());
        // Every goods row in an order is shown as in stock, whatever the record held.
        frame->status()->setIsHasStock(true);
        cell->configWithGoodsTableViewCell(frame, false);
        return cell;
    }
    auto cell = tableView.dequeueReusableCellAs<OrderTableViewCell>(OrderTableViewCell::reuseID, indexPath);
    cell->setModel(_orderList.at(static_cast<std::size_t>(indexPath.section)));
    cell->setDelegate(self());
    return cell;
}

double MyOrderViewController::heightForRow(kit::TableView& tableView, const kit::IndexPath& indexPath) {
    // The last row of a section is the order row: an order with 2 goods has rows 0 and 1 as goods
    // and row 2 as the order row.
    if (indexPath.row + 1 == numberOfRows(tableView, indexPath.section)) return OrderTableViewCell::cellHeight();
    const auto& frames = *_goodsList.at(static_cast<std::size_t>(indexPath.section));
    if (static_cast<std::size_t>(indexPath.row) < frames.size()) {
        return frames[static_cast<std::size_t>(indexPath.row)]->cellHeight();
    }
    // Reached only when the goods count in the record and the number of built frames differ.
    return OrderTableViewCell::cellHeight();
}

double MyOrderViewController::heightForHeader(kit::TableView&, int) { return OrderSectionView::height(); }

double MyOrderViewController::heightForFooter(kit::TableView&, int) { return 20 * ratio(); }

std::shared_ptr<kit::View> MyOrderViewController::viewForHeader(kit::TableView& tableView, int section) {
    // A new header view is made for each section rather than reused.
    auto header = kit::make<OrderSectionView>(kit::Rect{0, 0, tableView.frame().width(), OrderSectionView::height()});
    header->setModel(_orderList.at(static_cast<std::size_t>(section)));
    return header;
}

void MyOrderViewController::willDisplayCell(kit::TableView& tableView, kit::TableViewCell& cell,
                                            const kit::IndexPath& indexPath) {
    // Separator drawing is left to the shared TableViewSeparator helper.
    TableViewSeparator::willDisplayCell(tableView, cell, indexPath);
}

void MyOrderViewController::didSelectRow(kit::TableView& tableView, const kit::IndexPath& indexPath) {
    // Any row, goods or order, opens the detail of the whole order.
    std::string orderId = _orderList.at(static_cast<std::size_t>(indexPath.section))->order_id;
    kit::Log::print("order_id = ", orderId);
    performSegueWithIdentifier(detailSegue, orderId);
    tableView.deselectRow(indexPath, true);
}

}  // namespace kelvora
