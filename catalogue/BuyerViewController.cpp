/*
 * Shows the store lists: a strip of four list kinds above a table of store cards. Choosing a tab
 * resets to page 1, sets _type to the tab index plus one and requests that list. Each reply
 * replaces _storeList with one SABaseBuyerFrame per entry and reloads the table. A follow
 * notification updates the matching store's model and reloads only its row, and selecting a row
 * hands that model to the delegate as a "store" route.
 */
#include "catalogue/BuyerViewController.h"

#include "catalogue/BuyerTableViewCell.h"
#include "core/Notifications.h"
#include "core/TabIndexView.h"
#include "core/ZTNetRequest.h"
#include "kit/ui/Make.h"

namespace kelvora {

const std::vector<std::string>& BuyerViewController::listTitles() {
    static const std::vector<std::string> titles = {"最热", "最新入住", "精品店", "品牌店"};
    return titles;
}

// Valid only while the controller is owned by a shared_ptr, as shared_from_this requires; the
// strip, the table and the requests all take this pointer.
std::shared_ptr<BuyerViewController> BuyerViewController::self() {
    return std::static_pointer_cast<BuyerViewController>(shared_from_this());
}

void BuyerViewController::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    view()->setBackgroundColor(kit::Color::fromRGB(240, 240, 240));
    _tabIndexView = kit::make<TabIndexView>(listTitles());
    _tabIndexView->setDelegate(self());
    _tabIndexView->setCurrentIndex(0);
    kit::Rect strip = _tabIndexView->frame();
    // Keeps the strip's x, width and height but pins it to y 0, the top of the page.
    _tabIndexView->setFrame(kit::Rect(strip.x(), 0, strip.width(), strip.height()));
    view()->addSubview(_tabIndexView);
    // The page sits between the bars, so the table ends with the page rather than the screen.
    double top = _tabIndexView->frame().maxY();
    _tableview = kit::make<kit::TableView>(kit::Rect(0, top, view()->bounds().width(), view()->bounds().height() - top));
    _tableview->setBackgroundColor(kit::Color::fromRGB(240, 240, 240));
    _tableview->setSeparatorStyle(kit::TableViewSeparatorStyle::None);
    _tableview->setAutoresizingMask(kit::Autoresizing::FlexibleHeight);
    _tableview->registerClass<BuyerTableViewCell>(BuyerTableViewCell::reuseIdentifier);
    _tableview->setDataSource(self());
    _tableview->setDelegate(self());
    view()->addSubview(_tableview);
    // Starts on the first list kind, "最热" (type 1), at page 1.
    _currentPage = 1;
    _type = 1;
    requestData();
    // The observer holds only a weak pointer, so once the controller is gone, notes are ignored.
    std::weak_ptr<BuyerViewController> weakSelf = self();
    kit::NotificationCenter::defaultCenter().addObserver(
        shared_from_this(), kLoveStoreNotification, [weakSelf](const kit::Notification& note) {
            if (auto strong = weakSelf.lock()) strong->collectNotification(note);
        });
}

void BuyerViewController::tabIndexViewToIndex(long index) {
    // Indexes outside the four titles are ignored; index 2 asks for type 3, "精品店".
    if (index < 0 || index >= static_cast<long>(listTitles().size())) return;
    _currentPage = 1;
    _type = index + 1;
    requestData();
}

void BuyerViewController::requestData() {
    kit::Value parameters = kit::Value::dictionary(
        {{"c", "globalpurchase.getStoreList"}, {"type", _type}, {"page", _currentPage}});
    std::weak_ptr<BuyerViewController> weakSelf = self();
    // The type is copied when the request is sent, so takeList can compare it with the type on
    // show when the reply arrives.
    long long type = _type;
    ZTNetRequest::request().requestAction("", parameters, "", true, [weakSelf, type](kit::Value reply) {
        if (auto strong = weakSelf.lock()) strong->takeList(type, reply["list"]);
    });
}

// Only the list on show takes a reply: a late reply of the list left before is dropped.
void BuyerViewController::takeList(long long type, const kit::Value& list) {
    if (type != _type) return;
    // Rows are rebuilt from scratch; a missing or non-array `list` leaves the table empty.
    _storeList.clear();
    if (list.isArray()) {
        for (const kit::Value& entry : list.items()) {
            auto frame = std::make_shared<SABaseBuyerFrame>();
            frame->setStatus(BuyerModel::statusWithDictionary(entry));
            _storeList.push_back(frame);
        }
    }
    _tableview->reloadData();
}

void BuyerViewController::collectNotification(const kit::Notification& notification) {
    // Stops at the first row whose store id matches. The `count` field replaces the fan count only
    // when it is present.
    std::string id = notification.object["id"].stringValue();
    for (std::size_t row = 0; row < _storeList.size(); ++row) {
        std::shared_ptr<BuyerModel> model = _storeList[row]->status();
        if (!model || model->storeID() != id) continue;
        model->setCollect(notification.object["type"].boolValue());
        if (!notification.object["count"].isNil()) model->setFunsNum(notification.object["count"].stringValue());
        _storeList[row]->setStatus(model);
        _tableview->reloadRows({kit::IndexPath::forRow(static_cast<int>(row), 0)}, kit::TableViewRowAnimation::Automatic);
        return;
    }
}

int BuyerViewController::numberOfRows(kit::TableView&, int) { return static_cast<int>(_storeList.size()); }

double BuyerViewController::heightForRow(kit::TableView&, const kit::IndexPath& indexPath) {
    auto row = static_cast<std::size_t>(indexPath.row);
    return row < _storeList.size() ? _storeList[row]->cellHeight() : 0;
}

std::shared_ptr<kit::TableViewCell> BuyerViewController::cellForRow(kit::TableView& tableView, const kit::IndexPath& indexPath) {
    auto cell = tableView.dequeueReusableCellAs<BuyerTableViewCell>(BuyerTableViewCell::reuseIdentifier, indexPath);
    cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    auto row = static_cast<std::size_t>(indexPath.row);
    if (row < _storeList.size()) cell->setCellFrame(_storeList[row]);
    return cell;
}

void BuyerViewController::didSelectRow(kit::TableView&, const kit::IndexPath& indexPath) {
    auto row = static_cast<std::size_t>(indexPath.row);
    auto target = delegate();
    if (!target || row >= _storeList.size()) return;
    // Nothing happens without a delegate. The route carries the row's model wrapped in a
    // kit::Value under `value`.
    target->gotoValue(*this, kit::Value::dictionary({{"type", "store"}, {"value", kit::Value(_storeList[row]->status())}}));
}

}  // namespace kelvora
