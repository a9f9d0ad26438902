/*
 * Drives the cart screen. viewDidLoad builds the table and a hidden empty-cart view. Each
 * appearance resets edit mode and reloads the cart. Every tap callback sends one change through
 * reloadData. Each reply lands in takeCart, which shows either the table or the empty view and
 * rebuilds _listArr and _goodsList together, so table section i reads store i from both. Each
 * section lists its goods rows and then one totals row, and isTotalsRow tells the two apart.
 */
#include "ordering/ShoppingCartViewController.h"

#include "core/ActivityPage.h"
#include "core/AppDelegate.h"
#include "core/BaseView.h"
#include "core/GoodsPage.h"
#include "core/Palette.h"
#include "core/TableViewSeparator.h"
#include "core/ZTCustom.h"
#include "core/ZTNetRequest.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/Weakly.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/StoryboardSegue.h"
#include "kit/ui/TabBarController.h"
#include "kit/ui/WeakAction.h"
#include "ordering/GoodsAmountTableViewCell.h"
#include "ordering/GoodsSectionView.h"
#include "ordering/GoodsTableViewCell.h"
#include "ordering/TBBaseGoodsFrame.h"
#include "ordering/TBGoodsModel.h"

namespace kelvora {

namespace {
// Sent as the "c" key of every cart request, whether it loads the cart or changes it.
constexpr const char* kCartAction = "cart.index";
constexpr double kTabBarHeight = 49;

// Builds the parameters for one cart change. Every caller passes an "action" pair, which makes
// reloadData treat the request as a change. "c" is set after the given pairs.
kit::Value change(std::initializer_list<std::pair<const std::string, kit::Value>> pairs) {
    kit::Value parameters = kit::Value::dictionary(pairs);
    parameters.set("c", kCartAction);
    return parameters;
}
}  // namespace

// Requires the controller to be owned by a shared_ptr. The result registers this controller as
// data source, delegate and cell delegate, and is the target of its weak actions.
std::shared_ptr<ShoppingCartViewController> ShoppingCartViewController::self() {
    return std::static_pointer_cast<ShoppingCartViewController>(shared_from_this());
}

void ShoppingCartViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    navigationItem()->setTitle("购物车");
    kit::Rect bounds = view()->bounds();
    const double top = kit::NavigationBar::fullHeight;
    // The table starts below the full navigation bar height and fills the rest of the view.
    _tableview = kit::make<kit::TableView>(kit::Rect{0, top, bounds.width(), bounds.height() - top});
    _tableview->setContentInset({0, 0, kTabBarHeight, 0});  // clear of the tab bar when it shows
    _tableview->setAutoresizingMask(kit::Autoresizing::FlexibleWidth | kit::Autoresizing::FlexibleHeight);
    _tableview->setTableFooterView(kit::make<kit::View>());
    _tableview->registerClass<GoodsTableViewCell>(GoodsTableViewCell::reuseID);
    _tableview->registerClass<GoodsAmountTableViewCell>(GoodsAmountTableViewCell::reuseID);
    _tableview->setDataSource(self());
    _tableview->setDelegate(self());
    view()->addSubview(_tableview);
    // Runs after the table is added, so the empty view is the later subview and covers the table
    // when shown.
    makeEmptyView();
}

void ShoppingCartViewController::makeEmptyView() {
    const double r = ratio();
    kit::Rect bounds = view()->bounds();
    _bottomView = kit::make<kit::View>(bounds);
    _bottomView->setAutoresizingMask(kit::Autoresizing::FlexibleWidth | kit::Autoresizing::FlexibleHeight);
    _bottomView->setBackgroundColor(kit::Color::whiteColor());
    auto note = Palette::label(15, Palette::grey04());
    note->setText("购物车还是空的");
    note->setTextAlignment(kit::TextAlignment::Center);
    note->setFrame({0, bounds.height() / 3, bounds.width(), 30});
    // The button keeps 150r on each side, so it is centred. With r = 0.5 on a 375-point view, it
    // starts at 75 and is 225 wide, 40r below the note.
    auto shop = ZTCustom::buttonBottomWithRect({150 * r, note->frame().maxY() + 40 * r, bounds.width() - 300 * r, 80 * r});
    shop->setTitle("去逛逛");
    shop->addAction(kit::weakAction(self(), &ShoppingCartViewController::goShoppingClick), kit::ControlEvent::TouchUpInside);
    _bottomView->addSubview(note);
    _bottomView->addSubview(shop);
    // Stays hidden until takeCart gets a reply without a list array.
    _bottomView->setHidden(true);
    view()->addSubview(_bottomView);
}

void ShoppingCartViewController::viewWillAppear(bool animated) {
    // Edit mode is reset before the reload, so the rebuilt rows and the right button come back in
    // browse mode.
    _editing = false;
    // This request has no "action", so reloadData lets it come from the cache.
    reloadData(kit::Value::dictionary({{"c", kCartAction}}));
    BaseViewController::viewWillAppear(animated);
}

void ShoppingCartViewController::viewWillDisappear(bool animated) {
    // Clears the flag that didSelectRow and prepareForSegue set just before leaving the cart.
    if (hidesBottomBarWhenPushed()) setHidesBottomBarWhenPushed(false);
    BaseViewController::viewWillDisappear(animated);
}

// Loading the cart may come from the cache; a change never does.
void ShoppingCartViewController::reloadData(const kit::Value& parameters) {
    std::weak_ptr<ShoppingCartViewController> weakSelf = self();
    // load is true only when the parameters carry no "action" key.
    bool load = !parameters.has("action");
    ZTNetRequest::request().requestAction("", parameters, "", load, [weakSelf](kit::Value reply) {
        // The reply is dropped if the controller is gone by then.
        if (auto strong = weakSelf.lock()) strong->takeCart(reply);
    });
}

void ShoppingCartViewController::takeCart(const kit::Value& reply) {
    const kit::Value list = reply["list"];
    // A missing list, or a list that is not an array, shows the empty view. _listArr and
    // _goodsList keep their old contents behind the hidden table. An empty array still shows the
    // table, with zero sections.
    if (!list.isArray()) {
        _tableview->setHidden(true);
        _bottomView->setHidden(false);
        navigationItem()->setRightBarButtonItem(nullptr);
        return;
    }
    _tableview->setHidden(false);
    _bottomView->setHidden(true);
    showRightItem();
    _listArr = list;
    _goodsList.clear();
    for (const kit::Value& store : list.items()) {
        // The frames are built in operation mode for the cart. _activityDic is overwritten by each
        // group of each store, so it ends with the last group's promotion.
        _goodsList.push_back(TBBaseGoodsFrame::framesWithGroups(store["goodsList"], true, &_activityDic));
    }
    // Reloads only after both containers are rebuilt, because the data source reads them side by
    // side.
    _tableview->reloadData();
}

void ShoppingCartViewController::showRightItem() {
    navigationItem()->setRightBarButtonItem(kit::BarButtonItem::withTitle(
        _editing ? "完成" : "编辑", kit::BarButtonItemStyle::Plain, kit::weakly(self(), &ShoppingCartViewController::rightItemDidClicked)));
}

// Toggles edit mode locally, with no request. The reload reconfigures every cell with the new
// flag.
void ShoppingCartViewController::rightItemDidClicked() {
    _editing = !_editing;
    showRightItem();
    _tableview->reloadData();
}

void ShoppingCartViewController::goShoppingClick() {
    if (auto tabs = tabBarController()) tabs->setSelectedIndex(0);
}

// The table ------------------------------------------------------------------------------------

bool ShoppingCartViewController::isTotalsRow(const kit::IndexPath& indexPath) const {
    // The row equal to the store's goods count is the totals row. A store with 3 goods has goods
    // at rows 0 to 2 and totals at row 3. at() throws on a section beyond _goodsList.
    return static_cast<std::size_t>(indexPath.row) >= _goodsList.at(static_cast<std::size_t>(indexPath.section)).size();
}

const TBBaseGoodsFrame& ShoppingCartViewController::frameAt(const kit::IndexPath& indexPath) const {
    // Valid only for goods rows. A totals row index is out of range for at().
    return *_goodsList.at(static_cast<std::size_t>(indexPath.section)).at(static_cast<std::size_t>(indexPath.row));
}

int ShoppingCartViewController::numberOfSections(kit::TableView&) { return static_cast<int>(_goodsList.size()); }

int ShoppingCartViewController::numberOfRows(kit::TableView&, int section) {
    // One more row than the store's goods, for the totals row.
    return static_cast<int>(_goodsList.at(static_cast<std::size_t>(section)).size()) + 1;
}

std::shared_ptr<kit::TableViewCell> ShoppingCartViewController::cellForRow(kit::TableView& tableView,
                                                                           const kit::IndexPath& indexPath) {
    if (isTotalsRow(indexPath)) {
        auto cell = tableView.dequeueReusableCellAs<GoodsAmountTableViewCell>(GoodsAmountTableViewCell::reuseID, indexPath);
        cell->setDelegate(self());
        // The totals cell gets the store's own record from _listArr, so the order of _listArr must
        // match _goodsList.
        cell->configWithGoodsAmountTableViewCell(_listArr[static_cast<std::size_t>(indexPath.section)], true);
        return cell;
    }
    auto cell = tableView.dequeueReusableCellAs<GoodsTableViewCell>(GoodsTableViewCell::reuseID, indexPath);
    cell->setDelegate(self());
    cell->configWithGoodsTableViewCell(
        _goodsList[static_cast<std::size_t>(indexPath.section)][static_cast<std::size_t>(indexPath.row)], _editing);
    return cell;
}

double ShoppingCartViewController::heightForRow(kit::TableView&, const kit::IndexPath& indexPath) {
    if (isTotalsRow(indexPath)) {
        return GoodsAmountTableViewCell::cellHeight(_listArr[static_cast<std::size_t>(indexPath.section)], true);
    }
    return frameAt(indexPath).cellHeight();
}

double ShoppingCartViewController::heightForHeader(kit::TableView&, int) { return 90 * ratio(); }

double ShoppingCartViewController::heightForFooter(kit::TableView&, int) { return 20 * ratio(); }

std::shared_ptr<kit::View> ShoppingCartViewController::viewForHeader(kit::TableView& tableView, int section) {
    // A new header is built on each call. It spans the table's current width at the same 90r
    // height that heightForHeader reports.
    auto header = kit::make<GoodsSectionView>(kit::Rect{0, 0, tableView.frame().width(), 90 * ratio()});
    header->configWidthGoodsSectionView(_listArr[static_cast<std::size_t>(section)], true);
    header->setDelegate(self());
    return header;
}

void ShoppingCartViewController::willDisplayCell(kit::TableView& tableView, kit::TableViewCell& cell,
                                                 const kit::IndexPath& indexPath) {
    TableViewSeparator::willDisplayCell(tableView, cell, indexPath);
}

void ShoppingCartViewController::didSelectRow(kit::TableView& tableView, const kit::IndexPath& indexPath) {
    // Totals rows and edit mode never open the goods page. A line without a goods id opens it with
    // an empty id.
    if (!isTotalsRow(indexPath) && !_editing) {
        setHidesBottomBarWhenPushed(true);
        openGoods(frameAt(indexPath).status()->goodID().value_or(""));
    }
    // Deselects in every case, including taps that open nothing.
    tableView.deselectRow(indexPath, true);
}

bool ShoppingCartViewController::canEditRow(kit::TableView&, const kit::IndexPath& indexPath) {
    // Only goods rows can be swiped to delete.
    return !isTotalsRow(indexPath);
}

std::string ShoppingCartViewController::titleForDeleteConfirmationButton(kit::TableView&, const kit::IndexPath&) {
    return "删除";
}

// The goods id is read when the delete is confirmed, from the row the shopper swiped.
void ShoppingCartViewController::commitEditingStyle(kit::TableView&, kit::TableViewCellEditingStyle style,
                                                    const kit::IndexPath& indexPath) {
    // Other editing styles and the totals row are ignored. The row is not removed here; it goes
    // away when the reply's cart no longer lists it.
    if (style != kit::TableViewCellEditingStyle::Delete || isTotalsRow(indexPath)) return;
    std::string goodsId = frameAt(indexPath).status()->goodID().value_or("");
    reloadData(change({{"goodsid", goodsId}, {"action", "del"}}));
}

// Taps ----------------------------------------------------------------------------------------

void ShoppingCartViewController::select(GoodsSectionView&, bool selected, const std::string& sectionID) {
    // A store check sends listedit 1 to select and 2 to clear, with action "list".
    reloadData(change({{"sid", sectionID}, {"listedit", selected ? "1" : "2"}, {"action", "list"}}));
}

void ShoppingCartViewController::select(GoodsTableViewCell&, bool selected, const std::string& rowID) {
    // A line check sends state 1 or 0 with action "edit".
    reloadData(change({{"goodsid", rowID}, {"state", selected ? "1" : "0"}, {"action", "edit"}}));
}

void ShoppingCartViewController::reduceRowID(GoodsTableViewCell&, const std::string& number, const std::string& rowID) {
    // Sends the quantity exactly as the cell passes it. plusRowID sends the same request.
    reloadData(change({{"goodsid", rowID}, {"num", number}, {"action", "edit"}}));
}

void ShoppingCartViewController::plusRowID(GoodsTableViewCell&, const std::string& number, const std::string& rowID) {
    reloadData(change({{"goodsid", rowID}, {"num", number}, {"action", "edit"}}));
}

void ShoppingCartViewController::goodsID(GoodsTableViewCell&, const std::string& goodsId) {
    // A tap on the picture or title opens the goods page only in browse mode. Unlike didSelectRow,
    // it does not hide the tab bar.
    if (!_editing) openGoods(goodsId);
}

void ShoppingCartViewController::openGoods(const std::string& goodsId) {
    GoodsPage::open(*this, goodsId, false);  // the cart's tab bar stays
}

void ShoppingCartViewController::activityDic(GoodsTableViewCell&, const kit::Value& promotion) {
    kit::Log::print("promotion: ", promotion.description());
    // sp_id serves both as the source of the page address and as the id passed with it.
    std::string id = promotion["sp_id"].stringValue();
    ActivityPage::open(*this, ActivityPage::promotionAddress(id), id);
}

void ShoppingCartViewController::buyID(GoodsAmountTableViewCell&, const std::string& storeId) {
    // Checks out one store: the order.index request with type 2 and the store id becomes the
    // segue's sender.
    performSegueWithIdentifier(checkoutSegue,
                               kit::Value::dictionary({{"c", "order.index"}, {"type", "2"}, {"sid", storeId}}));
}

void ShoppingCartViewController::prepareForSegue(kit::StoryboardSegue& segue, const kit::Value& sender) {
    // Set for any segue, before the identifier check.
    setHidesBottomBarWhenPushed(true);
    if (segue.identifier() != checkoutSegue) return;
    // The destination gets a copy of the sender under the key _sourceDic. Nothing happens if there
    // is no destination controller.
    if (auto checkout = segue.destinationViewController()) checkout->setValueForKey("_sourceDic", sender.copy());
}

}  // namespace kelvora
