/*
 * Shows the home container's first page, a banner carousel set as the table's header over a feed
 * of media rows. `viewDidLoad` builds the table, then the banner, then the pull controls, then the
 * favourite observers, so each step finds the views the one before made. `startUpNetworkLoading`
 * requests the banner and starts the header refresh, and that refresh loads feed page 1 through
 * `getListData`. Every network and notification callback holds the controller weakly and does
 * nothing once it is gone. `_listArr` is the only source of the row count, cells, heights and
 * taps, so it must change only together with a reload.
 */
#include "catalogue/HomeLifeViewController.h"

#include "catalogue/FillingTable.h"
#include "catalogue/MediaTableViewCell.h"
#include "core/AppDelegate.h"
#include "core/InfiniteScrollView.h"
#include "core/Notifications.h"
#include "core/ZTNetRequest.h"
#include "kit/ui/Image.h"
#include "kit/ui/Make.h"
#include "kit/ui/RefreshFooter.h"
#include "kit/ui/RefreshHeader.h"
#include "kit/ui/Screen.h"

namespace kelvora {

namespace {

// The four names get the same observer, which sends them all to `loveNotification`; that method
// then works out the kind of each one.
constexpr const char* kLoveNotifications[] = {kLoveGoodsNotification, kLoveStoreNotification,
                                              kLoveVideoNotification, kLoveArticleNotification};

// Route types that open a page address rather than a detail screen; their rows are drawn shorter
// in `heightForRow`.
bool isPageRoute(const std::string& type) { return type == "activity" || type == "url"; }

}  // namespace

std::shared_ptr<HomeLifeViewController> HomeLifeViewController::self() {
    // `shared_from_this` needs the controller to be owned by a `std::shared_ptr` already; if it is
    // not, the call throws `std::bad_weak_ptr`.
    return std::static_pointer_cast<HomeLifeViewController>(shared_from_this());
}

void HomeLifeViewController::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    // Both arrays are emptied before the table exists, because the data source methods read
    // `_listArr` as soon as the table asks for rows.
    _bannerArr = kit::Value::array();
    _listArr = kit::Value::array();
    buildTable();
    buildBanner();
    addRefreshControls();
    observeFavourites();
}

void HomeLifeViewController::buildTable() {
    _tableview = makeFillingTable<MediaTableViewCell>(self(), MediaTableViewCell::reuseIdentifier);
}

void HomeLifeViewController::buildBanner() {
    // Spans the full screen width, and its height of 360 is scaled by `ratio()` like the row
    // heights.
    _bannerView = kit::make<InfiniteScrollView>(kit::Rect(0, 0, kit::Screen::main().width(), 360 * ratio()));
    _bannerView->setIsOpenTimer(true);
    _bannerView->setDelegate(self());
    _bannerView->setPageImage(kit::Image::named("icon_pageControl_normal@2x.png"),
                              kit::Image::named("icon_pageControl_selected@2x.png"));
    // The carousel starts as the table header; `configUI` takes it out again when a reply has no
    // banners.
    _tableview->setTableHeaderView(_bannerView);
}

void HomeLifeViewController::addRefreshControls() {
    std::weak_ptr<HomeLifeViewController> weakSelf = self();
    kit::RefreshHeader::attach(*_tableview, [weakSelf] {
        auto strong = weakSelf.lock();
        if (!strong) return;
        // The counter is set before `getListData` because that method puts `_currentPage` into the
        // request. The completion later sets it back to the page that was really loaded.
        strong->_currentPage = 1;
        strong->getListData([weakSelf] {
            auto page = weakSelf.lock();
            if (!page) return;
            ListPaging::endSpinners(*page->_tableview, true);
            page->_tableview->reloadData();
        });
    });
    kit::RefreshFooter::attach(*_tableview, [weakSelf] {
        auto strong = weakSelf.lock();
        if (!strong) return;
        // Asks for the page after the last one loaded. If the load fails, the completion resets
        // `_currentPage` to the loaded page, so the next pull asks for the same page again.
        strong->_currentPage += 1;
        strong->getListData([weakSelf] {
            auto page = weakSelf.lock();
            if (!page) return;
            ListPaging::endSpinners(*page->_tableview, false);
            page->_tableview->reloadData();
        });
    });
}

void HomeLifeViewController::observeFavourites() {
    std::weak_ptr<HomeLifeViewController> weakSelf = self();
    // The controller's own pointer, cast to `const void`, is the owner key of all four observers.
    auto owner = std::static_pointer_cast<const void>(shared_from_this());
    for (const char* name : kLoveNotifications) {
        kit::NotificationCenter::defaultCenter().addObserver(owner, name, [weakSelf](const kit::Notification& note) {
            if (auto strong = weakSelf.lock()) strong->loveNotification(note);
        });
    }
}

void HomeLifeViewController::startUpNetworkLoading() {
    // Returns at once when `beginFirstLoad` says this page has already started its first load.
    if (!beginFirstLoad()) return;
    view();  // the header and the table exist from here on
    // Starting the header refresh runs the refresh action attached in `addRefreshControls`, and
    // that action fetches feed page 1. There is no header only when `addRefreshControls` never
    // ran.
    if (auto header = kit::RefreshHeader::of(*_tableview)) header->beginRefreshing();
    loadBanner();
}

void HomeLifeViewController::loadBanner() {
    std::weak_ptr<HomeLifeViewController> weakSelf = self();
    // Sends the request with `c` set to `home.index`. Only the reply's `list` goes on to
    // `configUI`, and only while the controller is alive.
    ZTNetRequest::request().requestAction("", kit::Value::dictionary({{"c", "home.index"}}), "", true,
                                          [weakSelf](kit::Value reply) {
                                              if (auto strong = weakSelf.lock()) strong->configUI(reply["list"]);
                                          });
}

// The reply's banner list is kept as it came (no copy: it may be very long), and the carousel
// reads each banner's picture address from it when it needs one.
void HomeLifeViewController::configUI(const kit::Value& list) {
    kit::Value banners = list["banner"];
    // A `banner` that is missing or is not an array counts as no banners at all.
    _bannerArr = banners.isArray() ? banners : kit::Value::array();
    // A reply without banners takes the carousel away: its old pictures would lead nowhere.
    bool anyBanner = _bannerArr.count() > 0;
    if (!anyBanner) _bannerView->stopTimer();
    // The header is changed only when it disagrees with the reply. For example, a header that is
    // shown plus a reply with zero banners removes it, and a header that is missing plus three
    // banners puts `_bannerView` back.
    if ((_tableview->tableHeaderView() != nullptr) != anyBanner) _tableview->setTableHeaderView(anyBanner ? _bannerView : nullptr);
    // The carousel gets only the count and a lookup. Picture index i is read as
    // `banners[i]["image"]` when the carousel asks for it.
    _bannerView->setImageAddresses(_bannerArr.count(), [banners = _bannerArr](std::size_t index) {
        return banners[index]["image"].stringValue();
    });
}

void HomeLifeViewController::getListData(std::function<void()> completion) {
    std::weak_ptr<HomeLifeViewController> weakSelf = self();
    // The first callback receives the rows of a reply that `_paging` accepts. The second runs when
    // the load ends, with the page the rows now reach.
    _paging->load(
        _currentPage, kit::Value::dictionary({{"c", "home.getArtVideo"}, {"page", _currentPage}}),
        [weakSelf](long long page, const kit::Value& list) {
            if (auto strong = weakSelf.lock()) strong->takeFeedPage(page, list);
        },
        [weakSelf, completion](long long loadedPage) {
            auto strong = weakSelf.lock();
            if (!strong) return;
            strong->_currentPage = loadedPage;
            if (completion) completion();
        });
}

void HomeLifeViewController::takeFeedPage(long long page, const kit::Value& list) {
    // Page 1 (or lower) starts the list afresh. For example, a pull-down after three loaded pages
    // empties the list before the new first page is appended.
    if (page <= 1) _listArr = kit::Value::array();
    for (const kit::Value& record : list.items()) _listArr.append(record);
}

// Only the rows of the notification's kind count: a goods and a video may share an identifier.
void HomeLifeViewController::loveNotification(const kit::Notification& notification) {
    // A notification name without a favourite kind is ignored.
    const MediaTableViewCell::FavouriteKind* kind = MediaTableViewCell::favouriteKindOfNotification(notification.name);
    if (!kind) return;
    std::string id = notification.object["id"].stringValue();
    const kit::Value::ArrayStorage& rows = _listArr.items();
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const kit::Value& link = rows[row]["link"];
        if (link["type"].stringValue() != kind->routeType || link["value"].stringValue() != id) continue;
        // `items()` gives read-only rows, so the row is copied, edited, and put back with
        // `replaceAt`.
        kit::Value changed = rows[row].copy();
        changed.set("fav", notification.object["type"]);
        changed.set("nc_collect", notification.object["count"]);
        _listArr.replaceAt(row, changed);
        // Only the matching row is redrawn, and only the first match is updated before the method
        // returns.
        if (_tableview) _tableview->reloadRows({kit::IndexPath::forRow(static_cast<int>(row), 0)}, kit::TableViewRowAnimation::Automatic);
        return;
    }
}

void HomeLifeViewController::didSelectItemAtIndex(InfiniteScrollView&, long index, const InfiniteScrollItems&) {
    // A tap outside the current banner list, for example right after a reply emptied it, does
    // nothing.
    if (index < 0 || static_cast<std::size_t>(index) >= _bannerArr.count()) return;
    sendRoute(*this, _bannerArr[static_cast<std::size_t>(index)]["link"]);
}

int HomeLifeViewController::numberOfRows(kit::TableView&, int) { return static_cast<int>(_listArr.count()); }

std::shared_ptr<kit::TableViewCell> HomeLifeViewController::cellForRow(kit::TableView& tableView,
                                                                      const kit::IndexPath& indexPath) {
    auto cell = tableView.dequeueReusableCellAs<MediaTableViewCell>(MediaTableViewCell::reuseIdentifier, indexPath);
    cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    cell->configWithNormalMediaTableViewCell(_listArr[static_cast<std::size_t>(indexPath.row)]);
    return cell;
}

double HomeLifeViewController::heightForRow(kit::TableView&, const kit::IndexPath& indexPath) {
    std::string type = _listArr[static_cast<std::size_t>(indexPath.row)]["link"]["type"].stringValue();
    // For example, a row whose link type is `url` is 488 × `ratio()` tall, and a goods row is 524
    // × `ratio()` tall.
    return (isPageRoute(type) ? 488 : 524) * ratio();
}

double HomeLifeViewController::heightForHeader(kit::TableView&, int) { return 20 * ratio(); }

double HomeLifeViewController::heightForFooter(kit::TableView&, int) { return 0.1; }

void HomeLifeViewController::didSelectRow(kit::TableView&, const kit::IndexPath& indexPath) {
    // A row index past the list does nothing rather than routing.
    if (static_cast<std::size_t>(indexPath.row) >= _listArr.count()) return;
    sendRoute(*this, _listArr[static_cast<std::size_t>(indexPath.row)]["link"]);
}

}  // namespace kelvora
