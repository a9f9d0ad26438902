/*
 * Shows the shopper's coupons under a three-tab TabIndexView, with the controller as the tab
 * view's delegate and the table's data source. A tab change stores its index in _couponsType, and
 * reloadData asks coupon.getCouponList for that state. The reply replaces _listArr only if the
 * controller still lives and the same tab is current.
 */
#include "ordering/CouponsViewController.h"

#include "core/AppDelegate.h"
#include "core/TabIndexView.h"
#include "core/ZTNetRequest.h"
#include "kit/ui/Make.h"
#include "ordering/CouponsTableViewCell.h"

namespace kelvora {

std::shared_ptr<CouponsViewController> CouponsViewController::self() {
    return std::static_pointer_cast<CouponsViewController>(shared_from_this());
}

void CouponsViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    navigationItem()->setTitle("优惠劵");
    _tabIndexView = kit::make<TabIndexView>(std::vector<std::string>{"未使用", "已使用", "已过期"});
    _tabIndexView->setDelegate(self());
    view()->addSubview(_tabIndexView);
    const double top = _tabIndexView->frame().maxY();
    const kit::Rect bounds = view()->bounds();
    // The table fills the view below the tab bar.
    _tableview = kit::make<kit::TableView>(kit::Rect{0, top, bounds.width(), bounds.height() - top});
    _tableview->setRowHeight(CouponsTableViewCell::rowHeight * ratio());
    _tableview->setSeparatorStyle(kit::TableViewSeparatorStyle::None);
    _tableview->registerClass<CouponsTableViewCell>(CouponsTableViewCell::reuseID);
    _tableview->setDataSource(self());
    _tableview->setDelegate(self());
    view()->addSubview(_tableview);
    _couponsType = 0;
    _listArr = kit::Value::array();
    reloadData();
}

void CouponsViewController::tabIndexViewToIndex(long index) {
    _couponsType = static_cast<int>(index);
    reloadData();
}

void CouponsViewController::reloadData() {
    const int type = _couponsType;
    std::weak_ptr<CouponsViewController> weakSelf = self();
    // Tabs 0–2 are sent as server types 1–3; type is captured so the reply can be matched to the
    // tab that asked.
    auto parameters = kit::Value::dictionary({{"c", "coupon.getCouponList"}, {"type", type + 1}});
    ZTNetRequest::request().requestAction("", parameters, "", true, [weakSelf, type](kit::Value reply) {
        auto strong = weakSelf.lock();
        if (!strong || strong->_couponsType != type) return;
        // A missing or non-array "list" gives an empty table rather than keeping the old rows.
        strong->_listArr = reply["list"].isArray() ? reply["list"] : kit::Value::array();
        strong->_tableview->reloadData();
    });
}

int CouponsViewController::numberOfRows(kit::TableView&, int) { return static_cast<int>(_listArr.count()); }

std::shared_ptr<kit::TableViewCell> CouponsViewController::cellForRow(kit::TableView& tableView,
                                                                      const kit::IndexPath& indexPath) {
    auto cell = tableView.dequeueReusableCellAs<CouponsTableViewCell>(CouponsTableViewCell::reuseID, indexPath);
    cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    // Rows here are read-only, with no check button and no current coupon, coloured by the active
    // tab.
    cell->configWithCouponsTableViewCell(_listArr[static_cast<std::size_t>(indexPath.row)], _couponsType, false, {});
    return cell;
}

}  // namespace kelvora
