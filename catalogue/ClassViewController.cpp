/*
 * Runs the categories tab. viewDidLoad builds the table, starts the goods.getGoodCate request and
 * puts a search bar in the navigation bar. The reply's list becomes one SABaseClassFrame per
 * dictionary record, then the table reloads; row heights and cells come from those frames. A row
 * tap and a sub-category tap (reaching childClass through the cell) both perform "GoodsListVC",
 * and prepareForSegue hands the sender to the goods list as _configDic. The tab bar hides for the
 * pushed list and comes back when this screen disappears.
 */
#include "catalogue/ClassViewController.h"

#include "catalogue/ClassModel.h"
#include "catalogue/ClassTableViewCell.h"
#include "catalogue/SABaseClassFrame.h"
#include "catalogue/SearchViewController.h"
#include "core/AppDelegate.h"
#include "core/Utility.h"
#include "core/ZTNetRequest.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/NavigationItem.h"
#include "kit/ui/SearchBar.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/StoryboardSegue.h"
#include "kit/ui/TabBar.h"
#include "kit/ui/TextField.h"

namespace kelvora {

namespace {

constexpr const char* kGoodsListSegue = "GoodsListVC";
// Height left free at the bottom for the tab bar, so the table fills only the space between the
// navigation bar and the tab bar.
constexpr double kTabBarHeight = 49;

}  // namespace

std::shared_ptr<ClassViewController> ClassViewController::self() {
    return std::static_pointer_cast<ClassViewController>(shared_from_this());
}

void ClassViewController::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    view()->setBackgroundColor(kit::Color::whiteColor());
    // takeCategories only appends, so emptying the list here keeps a repeated viewDidLoad from
    // doubling the rows.
    _listArr.clear();
    buildTable();
    loadCategories();
    buildSearchBar();
}

void ClassViewController::buildTable() {
    kit::Rect bounds = view()->bounds();
    // On a 667-tall view the table starts at NavigationBar::fullHeight and is 667 minus that minus
    // 49 tall; the autoresizing mask keeps it fitted if the view resizes.
    _tableview = kit::make<kit::TableView>(kit::Rect(0, kit::NavigationBar::fullHeight, bounds.width(), bounds.height() - kit::NavigationBar::fullHeight - kTabBarHeight));
    _tableview->setAutoresizingMask(kit::Autoresizing::FlexibleWidth | kit::Autoresizing::FlexibleHeight);
    _tableview->setSeparatorStyle(kit::TableViewSeparatorStyle::None);
    _tableview->setDataSource(self());
    _tableview->setDelegate(self());
    view()->addSubview(_tableview);
}

void ClassViewController::loadCategories() {
    // The reply callback holds the controller weakly, so a screen closed before the reply arrives
    // is not kept alive and the reply is dropped.
    std::weak_ptr<ClassViewController> weakSelf = self();
    ZTNetRequest::request().requestAction("", kit::Value::dictionary({{"c", "goods.getGoodCate"}}), "", true,
                                          [weakSelf](kit::Value reply) {
                                              if (auto strong = weakSelf.lock()) strong->takeCategories(reply["list"]);
                                          });
}

void ClassViewController::takeCategories(const kit::Value& list) {
    // Records that are not dictionaries are skipped; each kept record gets a fresh frame that
    // computes the row's layout from its model.
    for (const kit::Value& record : list.items()) {
        if (!record.isDictionary()) continue;
        auto frame = std::make_shared<SABaseClassFrame>();
        frame->setStatus(ClassModel::statusWithDictionary(record));
        _listArr.push_back(frame);
    }
    _tableview->reloadData();
}

void ClassViewController::buildSearchBar() {
    // The bar is 60·ratio narrower than the view and sits in a holder view, which becomes the
    // navigation item's title view.
    double width = view()->bounds().width() - 60 * ratio();
    auto holder = kit::make<kit::View>(kit::Rect(0, 0, width, 30));
    _searchBar = kit::make<kit::SearchBar>(holder->bounds());
    _searchBar->setPlaceholder("输入您想要的商品");
    _searchBar->setSearchFieldBackgroundImage(Utility::imageWithColor(kit::Color::fromRGB(240, 240, 240), 30));
    _searchBar->setCornerRadius(4);
    _searchBar->setClipsToBounds(true);
    _searchBar->setDelegate(self());
    auto magnifier = kit::make<kit::ImageView>(kit::Image::named("icon_search"));
    magnifier->setContentMode(kit::ContentMode::Center);
    magnifier->setFrame(kit::Rect(0, 0, 22, 30));
    _searchBar->searchField()->setLeftView(magnifier);
    _searchBar->searchField()->setLeftViewMode(kit::TextFieldViewMode::Always);
    holder->addSubview(_searchBar);
    navigationItem()->setTitleView(holder);
}

// The bar never edits: it opens the search sheet instead.
bool ClassViewController::searchBarShouldBeginEditing(kit::SearchBar&) {
    SearchViewController::presentOver(*this);
    // Returning false keeps the bar from taking focus, so no keyboard comes up on this screen.
    return false;
}

int ClassViewController::numberOfRows(kit::TableView&, int) { return static_cast<int>(_listArr.size()); }

double ClassViewController::heightForRow(kit::TableView&, const kit::IndexPath& indexPath) {
    // Reads each frame's precomputed cellHeight, indexing _listArr directly; this relies on the
    // table asking only for rows below numberOfRows.
    return _listArr[static_cast<std::size_t>(indexPath.row)]->cellHeight();
}

std::shared_ptr<kit::TableViewCell> ClassViewController::cellForRow(kit::TableView& tableView, const kit::IndexPath& indexPath) {
    // Only a newly made cell gets the delegate, and a reused cell keeps the one it was given;
    // every cell gets the row's frame.
    auto cell = std::dynamic_pointer_cast<ClassTableViewCell>(tableView.dequeueReusableCell(ClassTableViewCell::reuseIdentifier));
    if (!cell) {
        cell = kit::make<ClassTableViewCell>(kit::TableViewCellStyle::Default, ClassTableViewCell::reuseIdentifier);
        cell->setDelegate(self());
    }
    cell->setCellFrame(_listArr[static_cast<std::size_t>(indexPath.row)]);
    return cell;
}

void ClassViewController::didSelectRow(kit::TableView& tableView, const kit::IndexPath& indexPath) {
    if (static_cast<std::size_t>(indexPath.row) >= _listArr.size()) return;
    const auto& model = _listArr[static_cast<std::size_t>(indexPath.row)]->status();
    // Sends the same keys a sub-category record carries (gc_name, gcid), so the goods list reads a
    // category and a sub-category alike.
    performSegueWithIdentifier(kGoodsListSegue, kit::Value::dictionary({{"gc_name", model->gc_name()}, {"gcid", model->gc_id()}}));
    tableView.deselectRow(indexPath, true);
}

void ClassViewController::childClass(const kit::Value& subCategory) {
    // Passes a copy of the whole sub-category record, extra keys included, as the segue's sender.
    performSegueWithIdentifier(kGoodsListSegue, subCategory.copy());
}

void ClassViewController::prepareForSegue(kit::StoryboardSegue& segue, const kit::Value& sender) {
    // Set before the push so that the pushed goods list hides the tab bar; viewWillDisappear
    // clears the flag again.
    setHidesBottomBarWhenPushed(true);
    // Stores the sender on the destination under the key "_configDic"; a segue without a
    // destination sets nothing.
    if (auto list = segue.destinationViewController()) list->setValueForKey("_configDic", sender);
}

// The tab bar comes back with this screen.
void ClassViewController::viewWillDisappear(bool animated) {
    if (hidesBottomBarWhenPushed()) setHidesBottomBarWhenPushed(false);
    kit::ViewController::viewWillDisappear(animated);
}

}  // namespace kelvora
