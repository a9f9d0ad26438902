/*
 * Lists one order's goods from order.orderCommentlist in a single section, one row per record in
 * _goodsList. The order id arrives through the "_orderID" key before the screen shows. Each
 * appearance clears the rows and sends a new request tagged with a serial, and only the answer to
 * the latest request fills the list. A tap on an uncommented goods performs formSegue, and
 * prepareForSegue passes the goods and order ids on by key.
 */
#include "ordering/CommentGoodsListViewController.h"

#include "core/AppDelegate.h"
#include "core/BaseView.h"
#include "core/TableViewSeparator.h"
#include "core/ZTNetRequest.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/StoryboardSegue.h"
#include "ordering/CommentGoodsTableViewCell.h"

namespace kelvora {

CommentGoodsListViewController::CommentGoodsListViewController() {
    // Lets the opening screen set the order id with setValueForKey("_orderID", ...) and read it
    // back.
    declareKey("_orderID", [this](const kit::Value& value) { _orderID = value.stringValue(); },
               [this] { return kit::Value(_orderID); });
}

void CommentGoodsListViewController::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    setTitle("评价晒单");
    view()->setBackgroundColor(kit::Color::whiteColor());
    const double top = kit::NavigationBar::fullHeight;
    _tableview = kit::make<kit::TableView>(
        kit::Rect{0, top, view()->bounds().width(), view()->bounds().height() - top});
    _tableview->setAutoresizingMask(kit::Autoresizing::FlexibleWidth | kit::Autoresizing::FlexibleHeight);
    // The same height that heightForRow returns.
    _tableview->setRowHeight(190 * ratio());
    _tableview->setTableFooterView(kit::make<kit::View>());
    auto self = std::static_pointer_cast<CommentGoodsListViewController>(shared_from_this());
    _tableview->setDataSource(self);
    _tableview->setDelegate(self);
    view()->addSubview(_tableview);
}

// Every appearance asks again, so a goods commented in the form now reads "已评论".
void CommentGoodsListViewController::viewWillAppear(bool animated) {
    kit::ViewController::viewWillAppear(animated);
    _goodsList = kit::Value::array();
    _tableview->reloadData();  // the rows go with their records: a tap can only reach an answered one
    long long serial = ++_loadSerial;
    std::weak_ptr<CommentGoodsListViewController> weakSelf =
        std::static_pointer_cast<CommentGoodsListViewController>(shared_from_this());
    ZTNetRequest::request().requestAction(
        "", kit::Value::dictionary({{"c", "order.orderCommentlist"}, {"oid", _orderID}}), "", true,
        [weakSelf, serial](kit::Value reply) {
            auto strong = weakSelf.lock();
            // If the screen appeared again before this answer came, _loadSerial has moved on and
            // the old answer is dropped. With serials 1 and then 2 in flight, only the reply to 2
            // fills the list.
            if (!strong || serial != strong->_loadSerial) return;
            for (const kit::Value& goods : reply["list"].items()) strong->_goodsList.append(goods);
            strong->_tableview->reloadData();
        });
}

int CommentGoodsListViewController::numberOfRows(kit::TableView&, int) { return static_cast<int>(_goodsList.count()); }

std::shared_ptr<kit::TableViewCell> CommentGoodsListViewController::cellForRow(kit::TableView& tableView,
                                                                               const kit::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<CommentGoodsTableViewCell>(
        tableView.dequeueReusableCell(CommentGoodsTableViewCell::reuseID));
    // A new Value1 cell is made only when the table has none to reuse.
    if (!cell) {
        cell = kit::make<CommentGoodsTableViewCell>(kit::TableViewCellStyle::Value1, CommentGoodsTableViewCell::reuseID);
    }
    cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    cell->setSourceDic(_goodsList[static_cast<std::size_t>(indexPath.row)]);
    return cell;
}

double CommentGoodsListViewController::heightForRow(kit::TableView&, const kit::IndexPath&) { return 190 * ratio(); }

void CommentGoodsListViewController::willDisplayCell(kit::TableView& tableView, kit::TableViewCell& cell,
                                                     const kit::IndexPath& indexPath) {
    TableViewSeparator::willDisplayCell(tableView, cell, indexPath);
}

void CommentGoodsListViewController::didSelectRow(kit::TableView& tableView, const kit::IndexPath& indexPath) {
    auto row = static_cast<std::size_t>(indexPath.row);
    if (row >= _goodsList.count()) return;
    const kit::Value goods = _goodsList[row];
    // Only evaluation_state 0 opens the form, with the goods id as the sender; the row is
    // deselected either way.
    if (goods["evaluation_state"].intValue() == 0) performSegueWithIdentifier(formSegue, goods["goods_id"].stringValue());
    tableView.deselectRow(indexPath, true);
}

void CommentGoodsListViewController::prepareForSegue(kit::StoryboardSegue& segue, const kit::Value& sender) {
    auto form = segue.destinationViewController();
    if (!form) return;
    // Sets both keys on any destination, whatever the segue's identifier.
    form->setValueForKey("_goodsID", sender.stringValue());
    form->setValueForKey("_orderID", _orderID);
}

}  // namespace kelvora
