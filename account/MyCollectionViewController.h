#pragma once
// MyCollectionViewController: the stores the user follows (favorite.getFavoriteStore), loaded
// once when the view loads, one store row each; a tap opens the store page with the row's record.

#include <memory>
#include <string>

#include "core/BaseViewController.h"
#include "kit/foundation/Value.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TableViewDataSource.h"
#include "kit/ui/TableViewDelegate.h"

namespace kelvora {

class MyCollectionViewController : public BaseViewController,
                                   public kit::TableViewDataSource,
                                   public kit::TableViewDelegate {
public:
    std::string typeName() const override { return "MyCollectionViewController"; }
    void viewDidLoad() override;

    const kit::Value& stores() const { return _stores; }
    const std::shared_ptr<kit::TableView>& tableview() const { return _tableview; }

    int numberOfRows(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void willDisplayCell(kit::TableView& tableView, kit::TableViewCell& cell, const kit::IndexPath& indexPath) override;
    void didSelectRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

private:
    kit::Value _stores = kit::Value::array();
    std::shared_ptr<kit::TableView> _tableview;
};

}  // namespace kelvora
