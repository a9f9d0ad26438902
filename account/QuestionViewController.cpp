/*
 * Shows the question list in a table placed below the navigation bar. viewDidLoad builds the
 * table, empties _listArr and hands it to OnceLoadedList::load for "faq.index", whose callback
 * reloads the table. numberOfRows and cellForRow read _listArr, and each row shows its record's
 * "article_title". A tap performs the answer segue with that row's record as the sender, and
 * prepareForSegue sets the record on the destination under the key "_sourceDic".
 */
#include "account/QuestionViewController.h"

#include "account/OnceLoadedList.h"
#include "account/ValueCell.h"
#include "core/AppDelegate.h"
#include "core/Palette.h"
#include "core/TableViewSeparator.h"
#include "kit/ui/Label.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/Screen.h"
#include "kit/ui/StoryboardSegue.h"
#include "kit/ui/TableViewCell.h"

namespace kelvora {

namespace {
// viewDidLoad multiplies this height by ratio() before setting it on the table.
constexpr double kRowHeight = 88;  // design points
constexpr const char* kCellIdentifier = "cell";
}  // namespace

void QuestionViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("常见问题");
    kit::Rect screen = kit::Screen::main().bounds();
    _tableview = kit::make<kit::TableView>(
        kit::Rect(0, kit::NavigationBar::fullHeight, screen.width(), screen.height() - kit::NavigationBar::fullHeight));
    _tableview->setTableFooterView(kit::make<kit::View>());
    _tableview->setRowHeight(kRowHeight * ratio());
    // The table's data source and delegate get this controller through shared_from_this, so the
    // controller must already be owned by a std::shared_ptr when the view loads.
    auto self = std::static_pointer_cast<QuestionViewController>(shared_from_this());
    _tableview->setDataSource(self);
    _tableview->setDelegate(self);
    view()->addSubview(_tableview);
    // The list starts empty, so numberOfRows reports 0 until the load fills it.
    _listArr = kit::Value::array();
    std::weak_ptr<QuestionViewController> weakSelf = self;
    // The callback holds only a weak pointer, so a pending load does not keep the controller
    // alive. If the controller is gone, nothing is reloaded.
    OnceLoadedList::load("faq.index", weakSelf, _listArr, [weakSelf] {
        if (auto strong = weakSelf.lock()) strong->_tableview->reloadData();
    });
}

void QuestionViewController::prepareForSegue(kit::StoryboardSegue& segue, const kit::Value& sender) {
    setHidesBottomBarWhenPushed(true);
    // The bottom bar is hidden for any segue. Only the answer segue receives the row record.
    if (segue.identifier() == answerSegue) segue.destinationViewController()->setValueForKey("_sourceDic", sender);
}

int QuestionViewController::numberOfRows(kit::TableView&, int) { return static_cast<int>(_listArr.count()); }

std::shared_ptr<kit::TableViewCell> QuestionViewController::cellForRow(kit::TableView& tableView,
                                                                       const kit::IndexPath& indexPath) {
    auto cell = ValueCell::dequeue(tableView, kCellIdentifier, Palette::grey06(), true);
    auto row = static_cast<std::size_t>(indexPath.row);
    // A row index past the list gets an empty title instead of indexing outside _listArr.
    cell->textLabel()->setText(row < _listArr.count() ? _listArr[row]["article_title"].stringValue() : "");
    return cell;
}

void QuestionViewController::willDisplayCell(kit::TableView& tableView, kit::TableViewCell& cell,
                                             const kit::IndexPath& indexPath) {
    TableViewSeparator::willDisplayCell(tableView, cell, indexPath);
}

void QuestionViewController::didSelectRow(kit::TableView& tableView, const kit::IndexPath& indexPath) {
    auto row = static_cast<std::size_t>(indexPath.row);
    // A row outside the list performs no segue but is still deselected.
    if (row < _listArr.count()) performSegueWithIdentifier(answerSegue, _listArr[row]);
    tableView.deselectRow(indexPath, true);
}

}  // namespace kelvora
