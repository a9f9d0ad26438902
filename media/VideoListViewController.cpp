/*
 * Shows the videos found for a search entry. The constructor declares the configDic key so the
 * opener can set it. viewDidLoad titles the screen from the keyword, builds the grid and attaches
 * refresh loads that set _currentPage to 1 or one more before calling getData, then starts the
 * header. getData sends the entry through VideoPageLoader and on its end sets _currentPage back to
 * the pages the loader holds. The grid reads the loader's records.
 */
#include "media/VideoListViewController.h"

#include "kit/ui/CollectionView.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/NavigationItem.h"
#include "kit/ui/Storyboard.h"
#include "media/VideoGrid.h"
#include "media/VideoPageLoader.h"

namespace kelvora {

VideoListViewController::VideoListViewController() : _loader(std::make_shared<VideoPageLoader>()) {
    // The opener's entry is a dictionary; anything else leaves an empty search.
    auto keep = [this](const kit::Value& value) {
        _configDic = value.isDictionary() ? value : kit::Value::dictionary();
    };
    declareKey("configDic", keep, [this] { return _configDic; });
}

const kit::Value& VideoListViewController::videoItemArray() const { return _loader->records(); }

void VideoListViewController::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    navigationItem()->setTitle(_configDic["keyword"].stringValue());
    // Set once here; getData only changes page, so every load of the screen carries it.
    _configDic.set("c", "goods.getAllChoose");
    auto self = std::static_pointer_cast<VideoListViewController>(shared_from_this());
    kit::Rect bounds = view()->bounds();
    // The grid starts under the full navigation bar height and takes the rest of the view.
    _collectionview = VideoGrid::make(kit::Rect{0, kit::NavigationBar::fullHeight, bounds.width(), bounds.height() - kit::NavigationBar::fullHeight});
    _collectionview->setDataSource(self);
    _collectionview->setDelegate(self);
    view()->addSubview(_collectionview);
    std::weak_ptr<VideoListViewController> weakSelf = self;
    VideoGrid::attachRefresh(
        _collectionview,
        [weakSelf](std::function<void()> done) {
            if (auto list = weakSelf.lock()) {
                list->_currentPage = 1;
                list->getData(std::move(done));
            }
        },
        [weakSelf](std::function<void()> done) {
            if (auto list = weakSelf.lock()) {
                list->_currentPage += 1;
                list->getData(std::move(done));
            }
        });
    VideoGrid::beginRefreshing(*_collectionview);
}

void VideoListViewController::getData(std::function<void()> completion) {
    _configDic.set("page", _currentPage);
    std::weak_ptr<VideoListViewController> weakSelf = std::static_pointer_cast<VideoListViewController>(shared_from_this());
    _loader->load(_configDic, _currentPage, false, [weakSelf, completion] {
        auto list = weakSelf.lock();
        if (!list) return;
        // A failed or dropped next page is undone here: with two pages held, a pull-up asks for
        // page 3, and if it fails, _currentPage returns to 2 so the next pull asks for 3 again.
        list->_currentPage = list->_loader->loadedPage();
        if (completion) completion();
    });
}

int VideoListViewController::numberOfItems(kit::CollectionView&, int) {
    return static_cast<int>(_loader->records().count());
}

std::shared_ptr<kit::CollectionViewCell> VideoListViewController::cellForItem(kit::CollectionView& collectionView,
                                                                             const kit::IndexPath& indexPath) {
    // The index stays in range because numberOfItems reports the same record count.
    return VideoGrid::cell(collectionView, indexPath, _loader->records()[static_cast<std::size_t>(indexPath.item())]);
}

void VideoListViewController::didSelectItem(kit::CollectionView&, const kit::IndexPath& indexPath) {
    auto index = static_cast<std::size_t>(indexPath.item());
    auto navigation = navigationController();
    auto screen = kit::Storyboard::main()->instantiate("NewVideoDetailViewController");
    // Checked after the tap, since a page-1 reply may have replaced the records; with no index,
    // navigation or screen, nothing is pushed.
    if (index >= _loader->records().count() || !navigation || !screen) return;
    screen->setValueForKey("videoID", _loader->records()[index]["video_id"].stringValue());
    setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(screen, true);
}

}  // namespace kelvora
