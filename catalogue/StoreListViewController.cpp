/*
 * Lists the stores found by a store search, using the opener's 'configDic' as the request.
 * viewDidLoad adds c=goods.getAllChoose to it, and every load writes the page number into it
 * before ListPaging sends a copy. The refresh header loads page 1 and the footer loads the next
 * page. takePage clears the rows on page 1 and appends the dictionaries of each reply. When a load
 * ends, the page number becomes the one ListPaging reports, the spinners stop and the table
 * reloads. Selecting a row pushes the store page with that row's record as 'sourceDic'.
 */
#include "catalogue/StoreListViewController.h"

#include "catalogue/NormalBigTableViewCell.h"
#include "core/AppDelegate.h"
#include "core/ScreenPush.h"
#include "core/TableViewSeparator.h"
#include "kit/foundation/Weakly.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/RefreshFooter.h"
#include "kit/ui/RefreshHeader.h"
#include "kit/ui/Screen.h"

namespace kelvora {

namespace {
}

StoreListViewController::StoreListViewController() {
    // The opener's entry itself: the list adds its request keys to it.
    declareKey("configDic", [this](const kit::Value& value) {
        // A value that is not a dictionary is replaced by an empty one, so the "c" and "page" keys
        // set later always land in a dictionary.
        _configDic = value.isDictionary() ? value : kit::Value::dictionary();
    }, [this] { return _configDic; });
}

std::shared_ptr<StoreListViewController> StoreListViewController::self() {
    return std::static_pointer_cast<StoreListViewController>(shared_from_this());
}

void StoreListViewController::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    setTitle(_configDic["keyword"].stringValue());
    _stores = kit::Value::array();
    _configDic.set("c", "goods.getAllChoose");
    // A search is asked afresh each time: its replies are never stored nor replayed.
    _paging->setCacheEnabled(false);
    // Below the navigation bar, which lies over the top of the screen.
    kit::Rect screen = kit::Screen::main().bounds();
    _tableview = kit::make<kit::TableView>(kit::Rect(0, kit::NavigationBar::fullHeight, screen.width(), screen.height() - kit::NavigationBar::fullHeight));
    _tableview->setRowHeight(140 * ratio());
    _tableview->setTableFooterView(kit::make<kit::View>());
    _tableview->registerClass<NormalBigTableViewCell>(NormalBigTableViewCell::reuseIdentifier);
    _tableview->setDataSource(self());
    _tableview->setDelegate(self());
    view()->addSubview(_tableview);
    addRefreshControls();
    // The list opens with the header refreshing, which asks for the first page the same way a
    // pull-down does.
    if (auto header = kit::RefreshHeader::of(*_tableview)) header->beginRefreshing();
}

void StoreListViewController::addRefreshControls() {
    kit::RefreshHeader::attach(*_tableview, kit::weakly(self(), &StoreListViewController::loadFirstPage));
    kit::RefreshFooter::attach(*_tableview, kit::weakly(self(), &StoreListViewController::loadNextPage));
}

void StoreListViewController::loadFirstPage() { loadPage(1); }

void StoreListViewController::loadNextPage() { loadPage(_currentPage + 1); }

// The control that started the load stops spinning when it ends.
void StoreListViewController::loadPage(long long page) {
    // Set before getData, because getData writes _currentPage into the request; a pull-up after
    // page 2 asks for 3.
    _currentPage = page;
    std::weak_ptr<StoreListViewController> weakSelf = self();
    getData([weakSelf, page] {
        auto list = weakSelf.lock();
        if (!list) return;
        // page == 1 says whether the header's spinner or the footer's spinner should stop.
        ListPaging::endSpinners(*list->_tableview, page == 1);
        list->_tableview->reloadData();
    });
}

void StoreListViewController::getData(std::function<void()> completion) {
    // The page is written first, so the copy handed to ListPaging carries it.
    _configDic.set("page", _currentPage);
    std::weak_ptr<StoreListViewController> weakSelf = self();
    _paging->load(
        _currentPage, _configDic.copy(),
        [weakSelf](long long page, const kit::Value& list) {
            if (auto strong = weakSelf.lock()) strong->takePage(page, list);
        },
        [weakSelf, completion](long long loadedPage) {
            auto strong = weakSelf.lock();
            if (!strong) return;
            // _currentPage takes the page ListPaging reports as loaded, not the page that was
            // asked for.
            strong->_currentPage = loadedPage;
            if (completion) completion();
        });
}

// A reply whose `list` is not an array adds nothing.
void StoreListViewController::takePage(long long page, const kit::Value& list) {
    // Page 1 clears the rows before the list is checked, so a first page without an array empties
    // the table.
    if (page == 1) _stores = kit::Value::array();
    if (!list.isArray()) return;
    for (const kit::Value& store : list.items()) {
        // Entries that are not dictionaries are skipped, so the table can show fewer rows than the
        // reply held.
        if (store.isDictionary()) _stores.append(store);
    }
}

int StoreListViewController::numberOfRows(kit::TableView&, int) { return static_cast<int>(_stores.count()); }

std::shared_ptr<kit::TableViewCell> StoreListViewController::cellForRow(kit::TableView& tableView, const kit::IndexPath& indexPath) {
    auto cell = tableView.dequeueReusableCellAs<NormalBigTableViewCell>(NormalBigTableViewCell::reuseIdentifier, indexPath);
    auto row = static_cast<std::size_t>(indexPath.row);
    // A row beyond the stored stores keeps whatever the reused cell last showed.
    if (row < _stores.count()) cell->configWithNormalBigTableViewCell(_stores[row]);
    return cell;
}

void StoreListViewController::willDisplayCell(kit::TableView& tableView, kit::TableViewCell& cell, const kit::IndexPath& indexPath) {
    TableViewSeparator::willDisplayCell(tableView, cell, indexPath);
}

void StoreListViewController::didSelectRow(kit::TableView& tableView, const kit::IndexPath& indexPath) {
    auto row = static_cast<std::size_t>(indexPath.row);
    tableView.deselectRow(indexPath, true);
    // The row's record is passed as is; the store page reads store_id and store_name from it.
    if (row < _stores.count()) ScreenPush::push(*this, "ShopDetailsViewController", {{"sourceDic", _stores[row]}});
}

}  // namespace kelvora
