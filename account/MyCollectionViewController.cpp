/*
 * Lists the stores the user has favourited. BigRowTable creates the table with this controller as
 * source and delegate. OnceLoadedList fills _stores from favorite.getFavoriteStore and calls back
 * to reload it. A tap pushes the store page with the row's whole record.
 */
#include "account/MyCollectionViewController.h"

#include "account/BigRowTable.h"
#include "account/OnceLoadedList.h"
#include "catalogue/NormalBigTableViewCell.h"
#include "core/TableViewSeparator.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Storyboard.h"

namespace kelvora {

void MyCollectionViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("收藏的店铺");
    auto self = std::static_pointer_cast<MyCollectionViewController>(shared_from_this());
    _tableview = BigRowTable::make(self);
    // The list is emptied before loading, so the table shows zero rows until the reply arrives.
    _stores = kit::Value::array();
    std::weak_ptr<MyCollectionViewController> weakSelf = self;
    OnceLoadedList::load("favorite.getFavoriteStore", weakSelf, _stores, [weakSelf] {
        if (auto strong = weakSelf.lock()) strong->_tableview->reloadData();
    });
}

int MyCollectionViewController::numberOfRows(kit::TableView&, int) { return static_cast<int>(_stores.count()); }

std::shared_ptr<kit::TableViewCell> MyCollectionViewController::cellForRow(kit::TableView& tableView,
                                                                           const kit::IndexPath& indexPath) {
    auto cell = tableView.dequeueReusableCellAs<NormalBigTableViewCell>(NormalBigTableViewCell::reuseIdentifier, indexPath);
    auto row = static_cast<std::size_t>(indexPath.row);
    // An out-of-range row returns the cell without configuring it.
    if (row < _stores.count()) cell->configWithNormalBigTableViewCell(_stores[row]);
    return cell;
}

void MyCollectionViewController::willDisplayCell(kit::TableView& tableView, kit::TableViewCell& cell,
                                                 const kit::IndexPath& indexPath) {
    TableViewSeparator::willDisplayCell(tableView, cell, indexPath);
}

void MyCollectionViewController::didSelectRow(kit::TableView& tableView, const kit::IndexPath& indexPath) {
    auto row = static_cast<std::size_t>(indexPath.row);
    auto stack = navigationController();
    auto page = kit::Storyboard::main()->instantiate("ShopDetailsViewController");
    // The push needs a valid row, a navigation stack and an instantiated page. If any is missing,
    // the tap only deselects.
    if (row < _stores.count() && stack && page) {
        setHidesBottomBarWhenPushed(true);
        // The whole store record is handed over under "sourceDic", not just an id.
        page->setValueForKey("sourceDic", _stores[row]);
        stack->pushViewController(page, true);
    }
    tableView.deselectRow(indexPath, true);
}

}  // namespace kelvora
