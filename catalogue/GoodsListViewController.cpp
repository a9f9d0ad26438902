/*
 * Builds and drives the goods grid. viewDidLoad fixes the request base in configDic, then builds
 * the sort menu, the collection view and its refresh controls, and starts the header refresh.
 * Every load goes through getData, which stamps the page into configDic, merges the filter through
 * requestParameters and hands the request to ListPaging. takePage replaces the items on page 1 and
 * appends them otherwise, and the completion adopts the page that ListPaging reports and stops the
 * spinners. Sort taps and filter choices change configDic or selectDic and restart at page 1;
 * callbacks hold the controller weakly, so replies that arrive after it is destroyed are ignored.
 */
#include "catalogue/GoodsListViewController.h"

#include <cmath>

#include "catalogue/DefaultTopMenu.h"
#include "catalogue/ItemCollectionViewCell.h"
#include "catalogue/TopMenuItem.h"
#include "catalogue/ZTPopoverScreenView.h"
#include "core/AppDelegate.h"
#include "core/GoodsPage.h"
#include "core/Palette.h"
#include "core/Utility.h"
#include "kit/foundation/Json.h"
#include "kit/foundation/Weakly.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/NavigationItem.h"
#include "kit/ui/RefreshFooter.h"
#include "kit/ui/RefreshHeader.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Storyboard.h"

namespace kelvora {

namespace {

// One entry of the sort menu: its title and two images go to the menu item, and its code becomes
// the request's type when the entry is tapped.
struct SortItem {
    const char* title;
    const char* code;  // `type` of the request
    const char* image;
    const char* selectedImage;
};

// The order matters: a menu index picks the entry at the same position here, and an index past the
// end is ignored by the sort handler.
constexpr SortItem kSortItems[] = {
    {"最新", "1", "down.png", "down.png"},
    {"价格", "3", "arrow_down.png", "arrow_up.png"},
    {"折扣", "2", "arrow_down.png", "arrow_up.png"},
    {"销量", "4", "arrow_down.png", "arrow_up.png"},
};

}  // namespace

GoodsListViewController::GoodsListViewController() {
    // The list keeps its own copy: it adds its request keys, which the opener's dictionary never needs.
    declareKey("configDic", [this](const kit::Value& value) {
        // Anything but a dictionary becomes an empty one, so the set calls in viewDidLoad always
        // have a dictionary to write to.
        _configDic = value.isDictionary() ? value.copy() : kit::Value::dictionary();
    }, [this] { return _configDic; });
}

// Works only once the controller is owned by a shared_ptr, as shared_from_this requires; every
// caller here runs from viewDidLoad or later.
std::shared_ptr<GoodsListViewController> GoodsListViewController::self() {
    return std::static_pointer_cast<GoodsListViewController>(shared_from_this());
}

void GoodsListViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    view()->setBackgroundColor(kit::Color::fromRGB(240, 240, 240));
    std::string keyword = _configDic["keyword"].stringValue();
    // A keyword means a search, titled by the keyword with no filter button and no cate key;
    // otherwise the category name is the title, the filter button is added and cate is set to 1.
    if (!keyword.empty()) {
        setTitle(keyword);
    } else {
        setTitle(_configDic["gc_name"].stringValue());
        navigationItem()->setRightBarButtonItem(kit::BarButtonItem::withTitle(
            "筛选", kit::BarButtonItemStyle::Plain, kit::weakly(self(), &GoodsListViewController::screenClick)));
        _configDic.set("cate", "1");
    }
    _goodsItemArray = kit::Value::array();
    _selectDic = kit::Value::dictionary();
    // Set after the branch so both kinds of list call the same endpoint; it overwrites any c the
    // opener passed.
    _configDic.set("c", "goods.getAllChoose");
    createMenu();
    buildGrid();
    // The refresh controls must be attached before the first load can start through the header,
    // whose action loads page 1.
    addRefreshControls();
    if (auto header = kit::RefreshHeader::of(*_collectionview)) header->beginRefreshing();
}

// Frame, font and colour before the items: the menu hands them to the items it is given.
void GoodsListViewController::createMenu() {
    // The menu sits just under the full navigation bar and is 88 units high, scaled by ratio();
    // buildGrid starts the grid at the menu's maxY, so createMenu must run first.
    _menu = kit::make<DefaultTopMenu>(kit::Rect(0, kit::NavigationBar::fullHeight, kit::Screen::main().width(), 88 * ratio()));
    _menu->setDefaultItemTextColor(Palette::grey02());
    _menu->setItemFont(Palette::font(14));
    std::vector<std::shared_ptr<TopMenuItem>> items;
    for (const SortItem& item : kSortItems) items.push_back(TopMenuItem::itemWithTitle(item.title, item.image, item.selectedImage));
    _menu->setMenuItems(items);
    _menu->setDelegate(self());
    _menu->setBackgroundColor(kit::Color::whiteColor());
    view()->addSubview(_menu);
}

void GoodsListViewController::buildGrid() {
    double top = _menu->frame().maxY();
    kit::Size screen = kit::Screen::main().bounds().size;
    auto layout = std::make_shared<kit::CollectionViewFlowLayout>();
    // Truncated so that the insets and gaps are whole points; for example, a ratio() of 0.5 gives
    // 10.
    double spacing = std::trunc(20 * ratio());
    layout->setMinimumLineSpacing(spacing);
    layout->setMinimumInteritemSpacing(spacing);
    layout->setSectionInset({spacing, spacing, spacing, spacing});
    // Three spacings are taken away: the left inset, the right inset and the one gap. For example,
    // with a view 375 wide and a spacing of 10, each item is (375 - 30) / 2 = 172.5 wide and 172.5
    // * 499 / 345 = 249.5 high.
    double width = (view()->bounds().width() - spacing - spacing - spacing) * 0.5;
    layout->setItemSize({width, width * 499 / 345});
    // Fills the screen below the menu; the height comes from the screen, not from the view's
    // bounds.
    _collectionview = kit::make<kit::CollectionView>(kit::Rect(0, top, screen.width, screen.height - top), layout);
    _collectionview->setBackgroundColor(kit::Color::fromRGB(240, 240, 240));
    _collectionview->registerClass<ItemCollectionViewCell>(ItemCollectionViewCell::reuseIdentifier);
    _collectionview->setDataSource(self());
    _collectionview->setDelegate(self());
    view()->addSubview(_collectionview);
}

void GoodsListViewController::addRefreshControls() {
    // Pull-down loads page 1, and pull-up first advances _currentPage and then loads it; either
    // way, _currentPage afterwards takes the page that ListPaging reports as loaded.
    kit::RefreshHeader::attach(*_collectionview, kit::weakly(self(), &GoodsListViewController::loadFirstPage));
    std::weak_ptr<GoodsListViewController> weakSelf = self();
    kit::RefreshFooter::attach(*_collectionview, [weakSelf] {
        auto strong = weakSelf.lock();
        if (!strong) return;
        strong->_currentPage += 1;
        strong->getData([weakSelf] {
            auto list = weakSelf.lock();
            if (!list) return;
            ListPaging::endSpinners(*list->_collectionview, false);
        });
    });
}

void GoodsListViewController::loadFirstPage() {
    _currentPage = 1;
    std::weak_ptr<GoodsListViewController> weakSelf = self();
    getData([weakSelf] {
        auto list = weakSelf.lock();
        if (!list) return;
        ListPaging::endSpinners(*list->_collectionview, true);
    });
}

// If the header is idle, beginRefreshing shows the spinner and its action loads page 1. If it is
// already spinning or is absent, the load starts directly, so a sort or filter chosen during a
// load still sends a new page-1 request.
void GoodsListViewController::reloadFromFirstPage() {
    auto header = kit::RefreshHeader::of(*_collectionview);
    if (header && !header->isRefreshing()) {
        header->beginRefreshing();
    } else {
        loadFirstPage();
    }
}

// An empty filter returns the copy unchanged, and a zhid that is not an array is merged as it is.
// Example: selectDic {zhid: [{sid: 5, zid: 9, zname: "red"}]} adds zhid as the JSON text of [{sid:
// 5, zid: 9}].
kit::Value GoodsListViewController::requestParameters(const kit::Value& configDic, const kit::Value& selectDic) {
    kit::Value parameters = configDic.copy();
    if (selectDic.count() == 0) return parameters;
    parameters.addEntries(selectDic);
    kit::Value chosen = selectDic["zhid"];
    if (!chosen.isArray()) return parameters;
    kit::Value pairs = kit::Value::array();
    for (const kit::Value& value : chosen.items()) {
        // Each entry is copied before zname is removed, so selectDic keeps its names for the next
        // filter pop-over.
        kit::Value pair = value.copy();
        pair.remove("zname");
        pairs.append(pair);
    }
    parameters.set("zhid", kit::Json::encode(pairs, true));
    return parameters;
}

void GoodsListViewController::getData(std::function<void()> completion) {
    _configDic.set("page", _currentPage);
    std::weak_ptr<GoodsListViewController> weakSelf = self();
    // takePage is given the reply's own page, so the reply, not the value of _currentPage when it
    // arrives, decides whether the grid is cleared.
    _paging->load(
        _currentPage, requestParameters(_configDic, _selectDic),
        [weakSelf](long long page, const kit::Value& list) {
            if (auto strong = weakSelf.lock()) strong->takePage(page, list);
        },
        [weakSelf, completion](long long loadedPage) {
            auto strong = weakSelf.lock();
            if (!strong) return;
            strong->_currentPage = loadedPage;
            if (completion) completion();
        });
}

// A reply whose `list` is not an array adds nothing; the alert says so when the grid is empty.
void GoodsListViewController::takePage(long long page, const kit::Value& list) {
    if (page == 1) _goodsItemArray = kit::Value::array();
    if (list.isArray()) {
        for (const kit::Value& goods : list.items()) _goodsItemArray.append(goods);
    } else if (_goodsItemArray.count() == 0) {
        Utility::topAlertView(noResultMessage);
    }
    _collectionview->reloadData();
}

void GoodsListViewController::topMenuDidSelectMenuItemAtIndex(DefaultTopMenu&, std::size_t index) {
    if (index >= std::size(kSortItems)) return;
    _configDic.set("type", kSortItems[index].code);
    // Tapping the same entry twice in a row sends value 1 and forgets the choice, so a third tap
    // sends 0 again, and any other entry sends 0. Example: three taps on index 1 send 0, 1, 0.
    // Because _oldIndex starts at 0, a first tap on index 0 already sends 1.
    if (static_cast<long>(index) == _oldIndex) {
        _configDic.set("value", "1");
        _oldIndex = -1;
    } else {
        _configDic.set("value", "0");
        _oldIndex = static_cast<long>(index);
    }
    reloadFromFirstPage();
}

void GoodsListViewController::screenClick() {
    // A new pop-over is made each time, seeded with the category's gcid and the current filter.
    // Reset clears the filter and confirm stores a copy of the choice; both then reload from page
    // 1.
    _screenview = kit::make<ZTPopoverScreenView>(kit::Screen::main().bounds(), _configDic["gcid"].stringValue(), _selectDic);
    std::weak_ptr<GoodsListViewController> weakSelf = self();
    _screenview->setTapActionResetBlock([weakSelf] {
        if (auto strong = weakSelf.lock()) {
            strong->_selectDic = kit::Value::dictionary();
            strong->reloadFromFirstPage();
        }
    });
    _screenview->setTapActionConfirmBlock([weakSelf](const kit::Value& choice) {
        if (auto strong = weakSelf.lock()) {
            strong->_selectDic = choice.copy();
            strong->reloadFromFirstPage();
        }
    });
    _screenview->show();
}

int GoodsListViewController::numberOfItems(kit::CollectionView&, int) { return static_cast<int>(_goodsItemArray.count()); }

std::shared_ptr<kit::CollectionViewCell> GoodsListViewController::cellForItem(kit::CollectionView& view,
                                                                             const kit::IndexPath& indexPath) {
    auto cell = view.dequeueReusableCellAs<ItemCollectionViewCell>(ItemCollectionViewCell::reuseIdentifier, indexPath);
    if (cell) cell->configWithGoodsItemCollectionViewCell(_goodsItemArray[static_cast<std::size_t>(indexPath.item())]);
    return cell;
}

void GoodsListViewController::didSelectItem(kit::CollectionView&, const kit::IndexPath& indexPath) {
    // Out-of-range taps do nothing; the goods_id is handed over as it is stored in the record,
    // whatever its type.
    if (static_cast<std::size_t>(indexPath.item()) >= _goodsItemArray.count()) return;
    GoodsPage::open(*this, _goodsItemArray[static_cast<std::size_t>(indexPath.item())]["goods_id"]);
}

}  // namespace kelvora
