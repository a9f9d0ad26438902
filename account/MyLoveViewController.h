#pragma once
// MyLoveViewController: the user's favourites in three tabs: goods and videos as two-column grids,
// articles ("Kelvora清单") as large rows. A tab asks the server (favorite.getMyFav) each time it is
// shown with an empty list; a list once filled is shown again as it is. A tap opens the goods
// page, the video page or the article page.
//
// The lists follow the favourite notifications while the screen lives: an item removed elsewhere
// leaves its list at once; an item added elsewhere (or one the list cannot match) empties its
// list, which is asked again when its tab shows. A reply is filed under the tab it was asked for.

#include <memory>
#include <string>

#include "core/BaseViewController.h"
#include "core/TabIndexViewDelegate.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/Value.h"
#include "kit/ui/CollectionView.h"
#include "kit/ui/CollectionViewDataSource.h"
#include "kit/ui/CollectionViewDelegate.h"
#include "kit/ui/CollectionViewFlowLayout.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TableViewDataSource.h"
#include "kit/ui/TableViewDelegate.h"

namespace kelvora {

class TabIndexView;

class MyLoveViewController : public BaseViewController,
                             public TabIndexViewDelegate,
                             public kit::CollectionViewDataSource,
                             public kit::CollectionViewDelegate,
                             public kit::TableViewDataSource,
                             public kit::TableViewDelegate {
public:
    enum LoveType { GoodsLove = 0, VideoLove = 1, ArticleLove = 2 };

    std::string typeName() const override { return "MyLoveViewController"; }
    void viewDidLoad() override;

    void tabIndexViewToIndex(long index) override;
    // Asks the server for the selected tab's list.
    void reloadData();

    long loveType() const { return _loveType; }
    const kit::Value& goodsList() const { return _goodsList; }
    const kit::Value& videoList() const { return _videoList; }
    const kit::Value& mediaList() const { return _mediaList; }
    kit::Size goodItemSize() const { return _goodItemSize; }
    kit::Size videoItemSize() const { return _videoItemSize; }
    const std::shared_ptr<TabIndexView>& tabIndexView() const { return _tabIndexView; }
    const std::shared_ptr<kit::CollectionView>& collectionview() const { return _collectionview; }
    const std::shared_ptr<kit::CollectionViewFlowLayout>& collectionViewFlowLayout() const {
        return _collectionViewFlowLayout;
    }
    const std::shared_ptr<kit::TableView>& tableview() const { return _tableview; }

    int numberOfItems(kit::CollectionView& collectionView, int section) override;
    std::shared_ptr<kit::CollectionViewCell> cellForItem(kit::CollectionView& collectionView,
                                                         const kit::IndexPath& indexPath) override;
    kit::Size sizeForItem(kit::CollectionView& collectionView, kit::CollectionViewFlowLayout& layout,
                          const kit::IndexPath& indexPath) override;
    void didSelectItem(kit::CollectionView& collectionView, const kit::IndexPath& indexPath) override;

    int numberOfRows(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void didSelectRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

private:
    std::shared_ptr<MyLoveViewController> self();
    void buildGrid(const kit::Rect& frame);
    void buildList(const kit::Rect& frame);
    void observeFavourites();
    void favouriteChanged(long type, const kit::Notification& note);
    kit::Value& listOf(long type);
    void takeReply(long type, const kit::Value& list);
    void showList(long type);
    void open(const char* scene, const char* key, const kit::Value& id);

    std::shared_ptr<TabIndexView> _tabIndexView;
    std::shared_ptr<kit::CollectionView> _collectionview;
    std::shared_ptr<kit::CollectionViewFlowLayout> _collectionViewFlowLayout;
    std::shared_ptr<kit::TableView> _tableview;
    kit::Value _goodsList = kit::Value::array();
    kit::Value _videoList = kit::Value::array();
    kit::Value _mediaList = kit::Value::array();
    long _loveType = GoodsLove;
    kit::Size _goodItemSize;
    kit::Size _videoItemSize;
};

}  // namespace kelvora
