/*
 * Shows one order's shipment: a summary row with the state, carrier and tracking number, then one
 * row per carrier step. The order id arrives by key before the view loads. viewDidLoad builds the
 * table and requests order.orderDelive with that id. takeLogistics merges the reply into _listDic
 * and builds one frame per step into _logisticess. Section 0 exists only once _listDic has
 * entries; section 1 has one row per frame.
 */
#include "ordering/LogisticsTrackViewController.h"

#include "core/AppDelegate.h"
#include "core/BaseView.h"
#include "core/ZTNetRequest.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationBar.h"
#include "ordering/LogisticsTrackTableViewCell.h"
#include "ordering/OrderStatusTableViewCell.h"

namespace kelvora {

LogisticsTrackViewController::LogisticsTrackViewController() {
    // Both keys write the same field; in these files the detail and assistant paths set "orderID"
    // and the tracking segue sets "_orderID".
    auto setter = [this](const kit::Value& value) { _orderID = value.stringValue(); };
    auto getter = [this] { return kit::Value(_orderID); };
    declareKey("orderID", setter, getter);
    declareKey("_orderID", setter, getter);
}

void LogisticsTrackViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("物流跟踪");
    const double top = kit::NavigationBar::fullHeight;
    _tableview = kit::make<kit::TableView>(
        kit::Rect{0, top, view()->bounds().width(), view()->bounds().height() - top});
    _tableview->setAutoresizingMask(kit::Autoresizing::FlexibleWidth | kit::Autoresizing::FlexibleHeight);
    _tableview->setTableFooterView(kit::make<kit::View>());
    _tableview->setSeparatorStyle(kit::TableViewSeparatorStyle::None);
    _tableview->registerClass<OrderStatusTableViewCell>(OrderStatusTableViewCell::reuseID);
    _tableview->registerClass<LogisticsTrackTableViewCell>(LogisticsTrackTableViewCell::reuseID);
    auto self = std::static_pointer_cast<LogisticsTrackViewController>(shared_from_this());
    _tableview->setDataSource(self);
    _tableview->setDelegate(self);
    view()->addSubview(_tableview);
    std::weak_ptr<LogisticsTrackViewController> weakSelf = self;
    // _orderID must be set before viewDidLoad, since it is read only here.
    ZTNetRequest::request().requestAction("", kit::Value::dictionary({{"c", "order.orderDelive"}, {"oid", _orderID}}),
                                          "", true, [weakSelf](kit::Value reply) {
                                              if (auto strong = weakSelf.lock()) strong->takeLogistics(reply);
                                          });
}

void LogisticsTrackViewController::takeLogistics(const kit::Value& reply) {
    const kit::Value list = reply["list"];
    // Entries are merged key by key into _listDic, so a list that is not a dictionary leaves
    // _listDic as it was.
    if (list.isDictionary()) {
        for (const auto& [key, value] : list.entries()) _listDic.set(key, value);
    }
    const kit::Value content = _listDic["content"];
    // Steps are read only from list.content.data when that is an array; anything else gives no
    // step rows, while the summary row depends on _listDic alone.
    if (content.isDictionary() && content["data"].isArray()) {
        for (const kit::Value& step : content["data"].items()) {
            auto frame = std::make_shared<SBLogisticsTrackFrame>();
            frame->setStatus(LogisticsTrackModel::statusWithDictionary(step));
            // Steps keep the server's order, so the first one gets the icon in the cell.
            _logisticess.push_back(frame);
        }
    }
    _tableview->reloadData();
}

int LogisticsTrackViewController::numberOfSections(kit::TableView&) { return 2; }

int LogisticsTrackViewController::numberOfRows(kit::TableView&, int section) {
    // The summary row appears only once a reply has put something in _listDic, so before the
    // answer the table is empty.
    if (section == 0) return _listDic.count() > 0 ? 1 : 0;
    return static_cast<int>(_logisticess.size());
}

std::shared_ptr<kit::TableViewCell> LogisticsTrackViewController::cellForRow(kit::TableView& tableView,
                                                                             const kit::IndexPath& indexPath) {
    if (indexPath.section == 0) {
        auto cell = tableView.dequeueReusableCellAs<OrderStatusTableViewCell>(OrderStatusTableViewCell::reuseID, indexPath);
        cell->setTexts("物流状态：" + _listDic["orderstate"].stringValue(), "物流公司：" + _listDic["e_name"].stringValue(),
                       "物流单号：" + _listDic["ship_code"].stringValue());
        return cell;
    }
    auto cell = tableView.dequeueReusableCellAs<LogisticsTrackTableViewCell>(LogisticsTrackTableViewCell::reuseID, indexPath);
    cell->setCellFrame(_logisticess.at(static_cast<std::size_t>(indexPath.row)));
    cell->setIndexPath(indexPath);
    return cell;
}

double LogisticsTrackViewController::heightForRow(kit::TableView&, const kit::IndexPath& indexPath) {
    if (indexPath.section == 0) return OrderStatusTableViewCell::cellHeight();
    // Step rows take their height from their own frame object; only the summary row has a fixed
    // height.
    return _logisticess.at(static_cast<std::size_t>(indexPath.row))->cellHeight();
}

double LogisticsTrackViewController::heightForHeader(kit::TableView&, int) { return 0; }

double LogisticsTrackViewController::heightForFooter(kit::TableView&, int section) {
    // A scaled 20-unit gap separates the summary row from the steps; the steps section has no
    // footer.
    return section == 0 ? 20 * ratio() : 0;
}

}  // namespace kelvora
