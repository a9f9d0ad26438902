#pragma once
// HomeLifeViewController: the first page of the home container. A banner carousel on top of a
// feed of large picture rows (articles, videos, goods, stores, activities, page addresses), pulled
// down to load the first page again and up to load the next. Every banner and row carries a route
// dictionary that a tap hands to the container. Favourite changes made anywhere reach it by the
// four favourite notifications and update the row of that kind and identifier.
//
// Paging (ListPaging): a late reply of an older load neither replaces nor duplicates rows. When a
// load ends (answered, dropped or failed) the page counter is the last page the rows hold.

#include <functional>
#include <memory>

#include "catalogue/HomeChildPage.h"
#include "core/ListPaging.h"
#include "core/InfiniteScrollViewDelegate.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/Value.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

namespace kelvora {

class InfiniteScrollView;

class HomeLifeViewController : public kit::ViewController,
                               public HomeChildPage,
                               public kit::TableViewDataSource,
                               public kit::TableViewDelegate,
                               public InfiniteScrollViewDelegate {
public:
    std::string typeName() const override { return "HomeLifeViewController"; }

    void viewDidLoad() override;
    // Loads the banner and (through the pull-down header) the first feed page, once per MARKER.
    void startUpNetworkLoading() override;
    // Loads feed page currentPage; the completion runs when the load ends, answered or not.
    void getListData(std::function<void()> completion);
    // Fills the banner from the `list` of home.index.
    void configUI(const kit::Value& list);
    void loveNotification(const kit::Notification& notification);

    void didSelectItemAtIndex(InfiniteScrollView& view, long index, const InfiniteScrollItems& imageArray) override;

    int numberOfRows(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeader(kit::TableView& tableView, int section) override;
    double heightForFooter(kit::TableView& tableView, int section) override;
    void didSelectRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    const std::shared_ptr<kit::TableView>& tableview() const { return _tableview; }
    const std::shared_ptr<InfiniteScrollView>& bannerView() const { return _bannerView; }
    const kit::Value& bannerArr() const { return _bannerArr; }
    const kit::Value& listArr() const { return _listArr; }
    long long currentPage() const { return _currentPage; }

private:
    std::shared_ptr<HomeLifeViewController> self();
    void buildTable();
    void buildBanner();
    void addRefreshControls();
    void observeFavourites();
    void loadBanner();
    // Applies a feed reply that came in time.
    void takeFeedPage(long long page, const kit::Value& list);

    std::shared_ptr<kit::TableView> _tableview;
    std::shared_ptr<InfiniteScrollView> _bannerView;
    kit::Value _bannerArr = kit::Value::array();
    kit::Value _listArr = kit::Value::array();
    long long _currentPage = 0;
    std::shared_ptr<ListPaging> _paging = std::make_shared<ListPaging>();
};

}  // namespace kelvora
