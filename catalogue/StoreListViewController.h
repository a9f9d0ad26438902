#pragma once
// StoreListViewController: the stores matching a store search (configDic {keyword, cate "3"}),
// pages of goods.getAllChoose: pull down for the first page, pull up for the next; replies of an
// older load are dropped (ListPaging). A tap opens the store page with the row's record.

#include <functional>
#include <memory>
#include <string>

#include "core/ListPaging.h"
#include "kit/foundation/Value.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TableViewDataSource.h"
#include "kit/ui/TableViewDelegate.h"
#include "kit/ui/ViewController.h"

namespace kelvora {

class StoreListViewController : public kit::ViewController,
                                public kit::TableViewDataSource,
                                public kit::TableViewDelegate {
public:
    StoreListViewController();
    std::string typeName() const override { return "StoreListViewController"; }

    void viewDidLoad() override;
    // Loads page currentPage; the completion runs when the load ends, answered or not.
    void getData(std::function<void()> completion);

    int numberOfRows(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void willDisplayCell(kit::TableView& tableView, kit::TableViewCell& cell, const kit::IndexPath& indexPath) override;
    void didSelectRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    const kit::Value& configDic() const { return _configDic; }
    const std::shared_ptr<kit::TableView>& tableview() const { return _tableview; }
    const kit::Value& stores() const { return _stores; }
    long long currentPage() const { return _currentPage; }

private:
    std::shared_ptr<StoreListViewController> self();
    void addRefreshControls();
    void loadFirstPage();
    void loadNextPage();
    void loadPage(long long page);
    void takePage(long long page, const kit::Value& list);

    kit::Value _configDic = kit::Value::dictionary();
    std::shared_ptr<kit::TableView> _tableview;
    kit::Value _stores = kit::Value::array();
    long long _currentPage = 0;
    std::shared_ptr<ListPaging> _paging = std::make_shared<ListPaging>();
};

}  // namespace kelvora
