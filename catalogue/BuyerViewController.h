#pragma once
// BuyerViewController: the store lists of the global-purchase tab: "最热", "最新入住", "精品店" and
// "品牌店" under a tab strip, the first page of each from globalpurchase.getStoreList. A tap hands
// the row's store model to the delegate as a "store" route; a follow change posted anywhere
// (kLoveStoreNotification) updates the row of that store.

#include <memory>
#include <vector>

#include "catalogue/SABaseBuyerFrame.h"
#include "catalogue/ViewControllerDelegate.h"
#include "core/TabIndexViewDelegate.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TableViewDataSource.h"
#include "kit/ui/TableViewDelegate.h"
#include "kit/ui/ViewController.h"

namespace kelvora {

class TabIndexView;

class BuyerViewController : public kit::ViewController,
                            public TabIndexViewDelegate,
                            public kit::TableViewDataSource,
                            public kit::TableViewDelegate {
public:
    static const std::vector<std::string>& listTitles();

    std::string typeName() const override { return "BuyerViewController"; }
    void viewDidLoad() override;

    std::shared_ptr<ViewControllerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<ViewControllerDelegate>& delegate) { _delegate = delegate; }

    void tabIndexViewToIndex(long index) override;
    void requestData();
    void collectNotification(const kit::Notification& notification);

    int numberOfRows(kit::TableView& tableView, int section) override;
    double heightForRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void didSelectRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    const std::shared_ptr<kit::TableView>& tableview() const { return _tableview; }
    const std::shared_ptr<TabIndexView>& tabIndexView() const { return _tabIndexView; }
    const std::vector<std::shared_ptr<SABaseBuyerFrame>>& storeList() const { return _storeList; }
    long long type() const { return _type; }

private:
    std::shared_ptr<BuyerViewController> self();
    void takeList(long long type, const kit::Value& list);

    std::weak_ptr<ViewControllerDelegate> _delegate;
    std::shared_ptr<TabIndexView> _tabIndexView;
    std::shared_ptr<kit::TableView> _tableview;
    std::vector<std::shared_ptr<SABaseBuyerFrame>> _storeList;
    long long _currentPage = 1;
    long long _type = 1;
};

}  // namespace kelvora
