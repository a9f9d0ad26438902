/*
 * Shows the three favourite tabs (goods, video and the article list) over one collection view and
 * one table, switching which is hidden by _loveType. Switching tabs shows a cached list or fetches
 * favorite.getMyFav with type index + 1. Favourite notifications either drop one record locally or
 * clear the list and refetch when that tab is visible. Replies and notifications are routed
 * through listOf, so each tab keeps its own list.
 */
#include "account/MyLoveViewController.h"

#include <cmath>

#include "catalogue/ItemCollectionViewCell.h"
#include "catalogue/MediaTableViewCell.h"
#include "core/AppDelegate.h"
#include "core/Notifications.h"
#include "core/TabIndexView.h"
#include "core/ZTNetRequest.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/TableViewCell.h"

namespace kelvora {

namespace {

// What each tab lists: the favourite notification of its kind and the key of its records' ids.
struct LoveTab {
    const char* notification;
    const char* idKey;
};

// observeFavourites indexes this table by type, from GoodsLove through ArticleLove, so the entries
// must stay in that order.
constexpr LoveTab kTabs[] = {
    {kLoveGoodsNotification, "goods_id"},
    {kLoveVideoNotification, "video_id"},
    {kLoveArticleNotification, "nc_id"},
};

// Scaled by ratio() to give the table's fixed row height.
constexpr double kArticleRowHeight = 488;  // design points

// The records of the list except those whose key reads as the id; nil when none was.
kit::Value without(const kit::Value& list, const char* key, const std::string& id) {
    kit::Value kept = kit::Value::array();
    for (const kit::Value& record : list.items()) {
        if (record[key].stringValue() != id) kept.append(record);
    }
    return kept.count() == list.count() ? kit::Value() : kept;
}

}  // namespace

std::shared_ptr<MyLoveViewController> MyLoveViewController::self() {
    return std::static_pointer_cast<MyLoveViewController>(shared_from_this());
}

void MyLoveViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("我喜欢的");
    _tabIndexView = kit::make<TabIndexView>(std::vector<std::string>{"商品", "视频", "Kelvora清单"});
    _tabIndexView->setDelegate(self());
    view()->addSubview(_tabIndexView);
    kit::Rect screen = kit::Screen::main().bounds();
    double top = _tabIndexView->frame().maxY();
    // The grid and the table share one frame that fills the screen below the tab bar.
    kit::Rect frame(0, top, screen.width(), screen.height() - top);
    buildGrid(frame);
    buildList(frame);
    _goodsList = kit::Value::array();
    _videoList = kit::Value::array();
    _mediaList = kit::Value::array();
    observeFavourites();
    // Selecting the goods tab here starts the first load.
    tabIndexViewToIndex(GoodsLove);
}

// Spacing and insets g = 20 x ratio cut to a whole number; two items a line.
void MyLoveViewController::buildGrid(const kit::Rect& frame) {
    // With ratio 1.2 the gap is 24. With ratio 1 and a 375-wide frame, each item is (375 − 60) / 2
    // = 157.5 wide: about 227.8 high for goods (499/345) and about 203.2 for videos (445/345).
    double gap = std::trunc(20 * ratio());
    _collectionViewFlowLayout = kit::make<kit::CollectionViewFlowLayout>();
    _collectionViewFlowLayout->setMinimumLineSpacing(gap);
    _collectionViewFlowLayout->setMinimumInteritemSpacing(gap);
    _collectionViewFlowLayout->setSectionInset(kit::EdgeInsets{gap, gap, gap, gap});
    double width = (frame.width() - gap - gap - gap) / 2;
    _goodItemSize = kit::Size{width, width * 499 / 345};
    _videoItemSize = kit::Size{width, width * 445 / 345};
    _collectionview = kit::make<kit::CollectionView>(frame, _collectionViewFlowLayout);
    _collectionview->setBackgroundColor(kit::Color::fromRGB(245, 245, 245));
    _collectionview->registerClass<ItemCollectionViewCell>(ItemCollectionViewCell::reuseIdentifier);
    _collectionview->setDataSource(self());
    _collectionview->setDelegate(self());
    view()->addSubview(_collectionview);
}

void MyLoveViewController::buildList(const kit::Rect& frame) {
    _tableview = kit::make<kit::TableView>(frame);
    _tableview->setRowHeight(kArticleRowHeight * ratio());
    _tableview->setTableFooterView(kit::make<kit::View>());
    _tableview->setDataSource(self());
    _tableview->setDelegate(self());
    view()->addSubview(_tableview);
}

void MyLoveViewController::observeFavourites() {
    std::weak_ptr<MyLoveViewController> weakSelf = self();
    // One observer is added per kind, and the captured type tells the handler which list to
    // change.
    for (long type = GoodsLove; type <= ArticleLove; ++type) {
        kit::NotificationCenter::defaultCenter().addObserver(
            shared_from_this(), kTabs[type].notification, [weakSelf, type](const kit::Notification& note) {
                if (auto strong = weakSelf.lock()) strong->favouriteChanged(type, note);
            });
    }
}

void MyLoveViewController::favouriteChanged(long type, const kit::Notification& note) {
    kit::Value kept;
    // Only a note whose type is 0 attempts a local removal. Any other type leaves kept nil.
    if (note.object["type"].intValue() == 0) {
        kept = without(listOf(type), kTabs[type].idKey, note.object["id"].stringValue());
    }
    // A nil result (no match, or a type other than 0) empties the list. If that tab is visible it
    // is refetched; otherwise it is refetched when next selected.
    listOf(type) = kept.isNil() ? kit::Value::array() : kept;
    if (type != _loveType) return;
    if (kept.isNil()) return reloadData();
    showList(type);
}

// Any type other than goods or video falls through to the article list.
kit::Value& MyLoveViewController::listOf(long type) {
    if (type == GoodsLove) return _goodsList;
    return type == VideoLove ? _videoList : _mediaList;
}

void MyLoveViewController::tabIndexViewToIndex(long index) {
    if (index < GoodsLove || index > ArticleLove) return;
    _loveType = index;
    // A non-empty cached list is shown with no request, while an empty one is fetched again on
    // every switch.
    if (listOf(index).count() > 0) {
        showList(index);
    } else {
        reloadData();
    }
    _collectionview->setHidden(index == ArticleLove);
    _tableview->setHidden(index != ArticleLove);
}

void MyLoveViewController::reloadData() {
    long type = _loveType;
    kit::Value parameters = kit::Value::dictionary({{"c", "favorite.getMyFav"}, {"type", type + 1}});
    std::weak_ptr<MyLoveViewController> weakSelf = self();
    // The type is captured when the request starts. A reply that arrives after a tab switch is
    // stored but not shown.
    ZTNetRequest::request().requestAction("", parameters, "", true, [weakSelf, type](kit::Value reply) {
        if (auto strong = weakSelf.lock()) strong->takeReply(type, reply["list"]);
    });
}

// A list that is not an array empties the tab.
void MyLoveViewController::takeReply(long type, const kit::Value& list) {
    // Only dictionary records are kept, so a stray entry cannot reach the cells.
    kit::Value records = kit::Value::array();
    if (list.isArray()) {
        for (const kit::Value& record : list.items()) {
            if (record.isDictionary()) records.append(record);
        }
    }
    listOf(type) = records;
    if (type == _loveType) showList(type);
}

void MyLoveViewController::showList(long type) {
    if (type == ArticleLove) {
        _tableview->reloadData();
    } else {
        _collectionview->reloadData();
    }
}

int MyLoveViewController::numberOfItems(kit::CollectionView&, int) {
    // Every tab other than goods counts the video list. Only the grid asks, and it is hidden on
    // the article tab.
    return static_cast<int>((_loveType == GoodsLove ? _goodsList : _videoList).count());
}

std::shared_ptr<kit::CollectionViewCell> MyLoveViewController::cellForItem(kit::CollectionView& collectionView,
                                                                           const kit::IndexPath& indexPath) {
    auto cell = collectionView.dequeueReusableCellAs<ItemCollectionViewCell>(ItemCollectionViewCell::reuseIdentifier,
                                                                             indexPath);
    auto item = static_cast<std::size_t>(indexPath.item());
    if (_loveType == GoodsLove) {
        if (item < _goodsList.count()) cell->configWithGoodsItemCollectionViewCell(_goodsList[item]);
    } else if (item < _videoList.count()) {
        cell->configWithVedioItemCollectionViewCell(_videoList[item]);
    }
    return cell;
}

kit::Size MyLoveViewController::sizeForItem(kit::CollectionView&, kit::CollectionViewFlowLayout&, const kit::IndexPath&) {
    return _loveType == GoodsLove ? _goodItemSize : _videoItemSize;
}

void MyLoveViewController::didSelectItem(kit::CollectionView&, const kit::IndexPath& indexPath) {
    auto item = static_cast<std::size_t>(indexPath.item());
    if (_loveType == GoodsLove) {
        if (item < _goodsList.count()) open("GoodsDetailViewController", "goodID", _goodsList[item]["goods_id"]);
    } else if (item < _videoList.count()) {
        open("NewVideoDetailViewController", "videoID", _videoList[item]["video_id"]);
    }
}

int MyLoveViewController::numberOfRows(kit::TableView&, int) { return static_cast<int>(_mediaList.count()); }

std::shared_ptr<kit::TableViewCell> MyLoveViewController::cellForRow(kit::TableView& tableView,
                                                                     const kit::IndexPath& indexPath) {
    // Dequeued without an index path, so a cell is created when none is free.
    auto cell = std::dynamic_pointer_cast<MediaTableViewCell>(tableView.dequeueReusableCell(MediaTableViewCell::reuseIdentifier));
    if (!cell) {
        cell = kit::make<MediaTableViewCell>(kit::TableViewCellStyle::Default, MediaTableViewCell::reuseIdentifier);
        cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    }
    auto row = static_cast<std::size_t>(indexPath.row);
    if (row < _mediaList.count()) cell->configWithConnetMediaTableViewCell(_mediaList[row]);
    return cell;
}

void MyLoveViewController::didSelectRow(kit::TableView&, const kit::IndexPath& indexPath) {
    auto row = static_cast<std::size_t>(indexPath.row);
    if (row < _mediaList.count()) open("MagazineViewController", "magazineID", _mediaList[row]["nc_id"]);
}

// The id is passed as a string under the scene's key. Nothing happens without a navigation stack
// or an instantiated scene.
void MyLoveViewController::open(const char* scene, const char* key, const kit::Value& id) {
    auto stack = navigationController();
    auto page = kit::Storyboard::main()->instantiate(scene);
    if (!stack || !page) return;
    setHidesBottomBarWhenPushed(true);
    page->setValueForKey(key, id.stringValue());
    stack->pushViewController(page, true);
}

}  // namespace kelvora
