#pragma once
// CouponsViewController: the shopper's coupons in three tabs by state: not yet used, used and
// expired. Each tab change loads that tab's list; a list that arrives for a tab the shopper has
// already left is dropped.

#include <memory>
#include <string>

#include "core/BaseViewController.h"
#include "core/TabIndexViewDelegate.h"
#include "kit/foundation/Value.h"
#include "kit/ui/TableView.h"

namespace kelvora {

class TabIndexView;

class CouponsViewController : public BaseViewController,
                              public TabIndexViewDelegate,
                              public kit::TableViewDataSource,
                              public kit::TableViewDelegate {
public:
    static constexpr const char* sceneName = "CouponsViewController";

    std::string typeName() const override { return "CouponsViewController"; }
    void viewDidLoad() override;

    int couponsType() const { return _couponsType; }
    const kit::Value& listArr() const { return _listArr; }
    void tabIndexViewToIndex(long index) override;
    void reloadData();

    int numberOfRows(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    const std::shared_ptr<kit::TableView>& tableview() const { return _tableview; }
    const std::shared_ptr<TabIndexView>& tabIndexView() const { return _tabIndexView; }

private:
    std::shared_ptr<CouponsViewController> self();

    int _couponsType = 0;
    kit::Value _listArr = kit::Value::array();
    std::shared_ptr<TabIndexView> _tabIndexView;
    std::shared_ptr<kit::TableView> _tableview;
};

}  // namespace kelvora
