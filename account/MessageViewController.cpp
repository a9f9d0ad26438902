/*
 * Shows the message centre as a table. BigRowTable creates the table with this controller as its
 * source and delegate. OnceLoadedList fills _listArr from message.Messagelist and then calls back
 * to reload the table. Each row shows a record's content, title and image, and a tap is dispatched
 * by the record's `type` string.
 */
#include "account/MessageViewController.h"

#include "account/BigRowTable.h"
#include "account/OnceLoadedList.h"
#include "catalogue/NormalBigTableViewCell.h"
#include "core/CustomerServicePage.h"
#include "core/TableViewSeparator.h"
#include "kit/net/ImageDownloader.h"
#include "kit/ui/Label.h"

namespace kelvora {

void MessageViewController::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    setTitle("消息中心");
    auto self = std::static_pointer_cast<MessageViewController>(shared_from_this());
    _tableview = BigRowTable::make(self);
    // The list is reset before the load starts, so the table counts zero rows until the reply
    // arrives.
    _listArr = kit::Value::array();
    std::weak_ptr<MessageViewController> weakSelf = self;
    OnceLoadedList::load("message.Messagelist", weakSelf, _listArr, [weakSelf] {
        if (auto strong = weakSelf.lock()) strong->_tableview->reloadData();
    });
}

// Sets the flag on this controller itself, whatever the segue and its destination.
void MessageViewController::prepareForSegue(kit::StoryboardSegue&, const kit::Value&) { setHidesBottomBarWhenPushed(true); }

int MessageViewController::numberOfRows(kit::TableView&, int) { return static_cast<int>(_listArr.count()); }

std::shared_ptr<kit::TableViewCell> MessageViewController::cellForRow(kit::TableView& tableView,
                                                                      const kit::IndexPath& indexPath) {
    auto cell = tableView.dequeueReusableCellAs<NormalBigTableViewCell>(NormalBigTableViewCell::reuseIdentifier, indexPath);
    auto row = static_cast<std::size_t>(indexPath.row);
    // A row past the end of the list returns the dequeued cell as it is.
    if (row >= _listArr.count()) return cell;
    const kit::Value& message = _listArr[row];
    cell->infoLabel()->setText(message["content"].stringValue());
    cell->titleLable()->setText(message["title"].stringValue());
    // The placeholder is an empty Image, so a row keeps no picture until the download lands.
    kit::ImageDownloader::shared().setImageWithURL(cell->icon(), message["image"].stringValue(), kit::Image());
    return cell;
}

void MessageViewController::willDisplayCell(kit::TableView& tableView, kit::TableViewCell& cell,
                                            const kit::IndexPath& indexPath) {
    TableViewSeparator::willDisplayCell(tableView, cell, indexPath);
}

void MessageViewController::didSelectRow(kit::TableView& tableView, const kit::IndexPath& indexPath) {
    auto row = static_cast<std::size_t>(indexPath.row);
    if (row < _listArr.count()) openMessage(_listArr[row]["type"].stringValue());
    // The row is deselected for every tap, including an out-of-range row or an unknown type.
    tableView.deselectRow(indexPath, true);
}

void MessageViewController::openMessage(const std::string& type) {
    if (type == "ship") {
        performSegueWithIdentifier(shipSegue);
    } else if (type == "activity") {
        performSegueWithIdentifier(activitySegue);
    } else if (type == "kf") {
        CustomerServicePage::open(shared_from_this());
    }
}

}  // namespace kelvora
