/*
 * Runs the home video page: a category bar over a video grid whose records live in a
 * VideoPageLoader. viewDidLoad builds both views, makes this controller their data source and
 * delegate, and gives the grid pull-down and pull-up handlers that set _currentPage and call
 * getListData. startUpNetworkLoading, once only through beginFirstLoad, starts the grid's refresh
 * and asks for the categories. The categories reply fills the bar, and placeBar then lays the bar
 * over the grid. Picking a category stores its id, rekeys the loader and starts a new refresh.
 */
#include "media/HomeVideoViewController.h"

#include "core/ZTNetRequest.h"
#include "kit/ui/CollectionView.h"
#include "kit/ui/Make.h"
#include "kit/ui/Screen.h"
#include "media/VideoCateHeader.h"
#include "media/VideoGrid.h"
#include "media/VideoPageLoader.h"

namespace kelvora {

HomeVideoViewController::HomeVideoViewController() : _loader(std::make_shared<VideoPageLoader>()) {}

const kit::Value& HomeVideoViewController::videoList() const { return _loader->records(); }

void HomeVideoViewController::viewDidLoad() {
    ZTScrollingChildViewController::viewDidLoad();
    // The delegate setters take shared pointers, so the controller must already be owned by a
    // shared_ptr when its view loads.
    auto self = std::static_pointer_cast<HomeVideoViewController>(shared_from_this());
    _videoCateHeader = kit::make<VideoCateHeader>();
    _videoCateHeader->setDelegate(self);
    _collectionview = VideoGrid::make(view()->bounds());
    _collectionview->setDataSource(self);
    _collectionview->setDelegate(self);
    view()->addSubview(_collectionview);
    view()->addSubview(_videoCateHeader);
    // Ties the bar to the grid's scrolling, so the bar moves as the grid scrolls.
    followScrollView(_collectionview, _videoCateHeader);
    std::weak_ptr<HomeVideoViewController> weakSelf = self;
    // Both handlers hold the page weakly, so the grid does not keep it alive; once the page is
    // gone, a handler neither loads nor calls done.
    VideoGrid::attachRefresh(
        _collectionview,
        [weakSelf](std::function<void()> done) {
            if (auto page = weakSelf.lock()) {
                // A pull-down always restarts the list at page 1.
                page->_currentPage = 1;
                page->getListData(std::move(done));
            }
        },
        [weakSelf](std::function<void()> done) {
            if (auto page = weakSelf.lock()) {
                // Load-more asks for the next page; getListData's completion then sets the counter
                // to the page the loader reached. For example, at page 3 a pull-up sets 4, and if
                // loadedPage stays 3 the counter goes back to 3.
                page->_currentPage += 1;
                page->getListData(std::move(done));
            }
        });
}

void HomeVideoViewController::startUpNetworkLoading() {
    if (!beginFirstLoad()) return;
    // Makes sure the view is loaded, so viewDidLoad has made _collectionview before it is
    // dereferenced below.
    view();
    VideoGrid::beginRefreshing(*_collectionview);
    loadCategories();
}

void HomeVideoViewController::loadCategories() {
    std::weak_ptr<HomeVideoViewController> weakSelf = std::static_pointer_cast<HomeVideoViewController>(shared_from_this());
    ZTNetRequest::request().requestAction("", kit::Value::dictionary({{"c", "video.getVideoCate"}}), "", true,
                                          [weakSelf](kit::Value reply) {
                                              auto page = weakSelf.lock();
                                              if (!page) return;
                                              // The bar's height can depend on its items, so the
                                              // layout is redone only after the list is set.
                                              page->_videoCateHeader->setSourceArr(reply["list"]);
                                              page->placeBar();
                                          });
}

// Puts the bar at the top at full screen width and moves the grid down by the bar's height,
// shortening it by the same amount. For example, with a 44-high bar, a grid 600 high at y 0 ends
// at y 44 and is 556 high.
void HomeVideoViewController::placeBar() {
    double barHeight = _videoCateHeader->height();
    double width = kit::Screen::main().width();
    _videoCateHeader->setFrame(kit::Rect{0, 0, width, barHeight});
    double gridHeight = _collectionview->frame().height();
    _collectionview->setFrame(kit::Rect{0, barHeight, width, gridHeight - barHeight});
}

// The page counter always ends at the last page the grid holds.
void HomeVideoViewController::getListData(std::function<void()> completion) {
    // The key is set before the request so that the reply for this category is the one that
    // counts.
    _loader->setListKey(_cateID);
    kit::Value parameters = kit::Value::dictionary({{"c", "video.getVideoList"}, {"cateid", _cateID}});
    std::weak_ptr<HomeVideoViewController> weakSelf = std::static_pointer_cast<HomeVideoViewController>(shared_from_this());
    _loader->load(parameters, _currentPage, true, [weakSelf, completion] {
        auto page = weakSelf.lock();
        if (!page) return;
        page->_currentPage = page->_loader->loadedPage();
        if (completion) completion();
    });
}

// Called by the bar when a category is picked.
void HomeVideoViewController::videoCateHeader(const std::string& categoryId) {
    _cateID = categoryId;
    _loader->setListKey(_cateID);  // from now on only this category's replies count
    // The refresh reloads from page 1 under the new category.
    VideoGrid::beginRefreshing(*_collectionview);
}

int HomeVideoViewController::numberOfItems(kit::CollectionView&, int) {
    // The grid shows exactly the records the loader holds now.
    return static_cast<int>(_loader->records().count());
}

std::shared_ptr<kit::CollectionViewCell> HomeVideoViewController::cellForItem(kit::CollectionView& collectionView,
                                                                             const kit::IndexPath& indexPath) {
    return VideoGrid::cell(collectionView, indexPath, _loader->records()[static_cast<std::size_t>(indexPath.item())]);
}

void HomeVideoViewController::didSelectItem(kit::CollectionView&, const kit::IndexPath& indexPath) {
    auto index = static_cast<std::size_t>(indexPath.item());
    // Ignores a tap on an index that is no longer in the records, for example after a refresh has
    // replaced the list.
    if (index >= _loader->records().count()) return;
    // The route carries the record's video_id as text.
    sendRoute(*this, kit::Value::dictionary(
                         {{"type", "video"}, {"value", _loader->records()[index]["video_id"].stringValue()}}));
}

void HomeVideoViewController::scrollViewDidScroll(kit::ScrollView& scrollView) {
    // Only forwards to the base class, which keeps its own scrolling behaviour.
    ZTScrollingChildViewController::scrollViewDidScroll(scrollView);
}

}  // namespace kelvora
