/*
 * Lists shipping messages as fixed-height cards and opens the tracking screen for the tapped one.
 * viewDidLoad builds the table below the navigation bar and makes the controller its data source
 * and delegate. It then sends one message.getOrderShip request; the items of the reply's
 * list.msglist are appended to _listArr and the table is reloaded. numberOfRows, cellForRow and
 * didSelectRow all index _listArr by row, so the table only has rows for entries already received.
 */
#include "ordering/LogisticsAssistantViewController.h"

#include "core/BaseView.h"
#include "core/Palette.h"
#include "core/ZTNetRequest.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Storyboard.h"
#include "ordering/LogisticsAssistantTableViewCell.h"
#include "ordering/LogisticsTrackViewController.h"

namespace kelvora {

void LogisticsAssistantViewController::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    setTitle("物流助手");
    view()->setBackgroundColor(Palette::background());
    // The table starts under the full navigation bar height and fills the rest of the view; the
    // autoresizing mask keeps it sized when the view changes.
    const double top = kit::NavigationBar::fullHeight;
    _tableview = kit::make<kit::TableView>(
        kit::Rect{0, top, view()->bounds().width(), view()->bounds().height() - top});
    _tableview->setAutoresizingMask(kit::Autoresizing::FlexibleWidth | kit::Autoresizing::FlexibleHeight);
    _tableview->setBackgroundColor(Palette::background());
    _tableview->setSeparatorStyle(kit::TableViewSeparatorStyle::None);
    _tableview->setRowHeight(LogisticsAssistantTableViewCell::rowHeight());
    _tableview->registerClass<LogisticsAssistantTableViewCell>(LogisticsAssistantTableViewCell::reuseID);
    // shared_from_this needs the controller to be owned by a shared_ptr already when the view
    // loads.
    auto self = std::static_pointer_cast<LogisticsAssistantViewController>(shared_from_this());
    _tableview->setDataSource(self);
    _tableview->setDelegate(self);
    view()->addSubview(_tableview);
    // The reply callback holds only a weak reference, so a controller closed before the answer
    // arrives is neither kept alive nor touched.
    std::weak_ptr<LogisticsAssistantViewController> weakSelf = self;
    ZTNetRequest::request().requestAction("", kit::Value::dictionary({{"c", "message.getOrderShip"}}), "", true,
                                          [weakSelf](kit::Value reply) {
                                              auto strong = weakSelf.lock();
                                              if (!strong) return;
                                              for (const kit::Value& message : reply["list"]["msglist"].items()) {
                                                  // Appends rather than replaces, so each reply adds
                                                  // to what the list already holds.
                                                  strong->_listArr.append(message);
                                              }
                                              strong->_tableview->reloadData();
                                          });
}

int LogisticsAssistantViewController::numberOfRows(kit::TableView&, int) { return static_cast<int>(_listArr.count()); }

std::shared_ptr<kit::TableViewCell> LogisticsAssistantViewController::cellForRow(kit::TableView& tableView,
                                                                                 const kit::IndexPath& indexPath) {
    auto cell = tableView.dequeueReusableCellAs<LogisticsAssistantTableViewCell>(LogisticsAssistantTableViewCell::reuseID,
                                                                               indexPath);
    cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    // The row index maps directly to the message index in _listArr.
    cell->setSourceDic(_listArr[static_cast<std::size_t>(indexPath.row)]);
    return cell;
}

double LogisticsAssistantViewController::heightForRow(kit::TableView&, const kit::IndexPath&) {
    return LogisticsAssistantTableViewCell::rowHeight();
}

void LogisticsAssistantViewController::didSelectRow(kit::TableView& tableView, const kit::IndexPath& indexPath) {
    auto tracking = kit::Storyboard::main()->instantiate(LogisticsTrackViewController::sceneName);
    auto navigation = navigationController();
    // Pushes only when the storyboard yields the scene and this controller sits in a navigation
    // stack; the row is deselected either way.
    if (tracking && navigation) {
        // Set before the push so that the pushed screen hides the bottom bar.
        setHidesBottomBarWhenPushed(true);
        // The tracking screen receives the order id through its declared "orderID" key.
        tracking->setValueForKey("orderID", _listArr[static_cast<std::size_t>(indexPath.row)]["order_id"].stringValue());
        navigation->pushViewController(tracking, true);
    }
    tableView.deselectRow(indexPath, true);
}

}  // namespace kelvora
