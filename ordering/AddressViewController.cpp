/*
 * Shows the address list as one section per address with a single row in each, so
 * indexPath.section indexes _addresss. Making an address the default and deleting one both become
 * requests to the list action with extra parameters, and the list the server answers replaces the
 * table's data. Editing and adding open the form through formSegue, and the form reports a save
 * back through gotoValue.
 */
#include "ordering/AddressViewController.h"

#include "core/AppDelegate.h"
#include "core/BaseView.h"
#include "core/TableViewSeparator.h"
#include "core/ZTCustom.h"
#include "core/ZTNetRequest.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/Screen.h"
#include "kit/ui/StoryboardSegue.h"
#include "kit/ui/WeakAction.h"
#include "ordering/AddAddressViewController.h"
#include "ordering/AddressTableViewCell.h"

namespace kelvora {

namespace {
constexpr const char* kListAction = "address.getAddressList";
}  // namespace

// Needs the controller to be owned by a shared_ptr already. It is used for the table's data source
// and delegate, the button action and the request callback.
std::shared_ptr<AddressViewController> AddressViewController::self() {
    return std::static_pointer_cast<AddressViewController>(shared_from_this());
}

void AddressViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    navigationItem()->setTitle("收货地址");
    const double r = ratio();
    const double w = kit::Screen::main().width();
    kit::Rect bounds = view()->bounds();
    const double top = kit::NavigationBar::fullHeight;
    _tableview = kit::make<kit::TableView>(kit::Rect{0, top, bounds.width(), bounds.height() - top});
    _tableview->setAutoresizingMask(kit::Autoresizing::FlexibleWidth | kit::Autoresizing::FlexibleHeight);
    _tableview->registerClass<AddressTableViewCell>(AddressTableViewCell::reuseID);
    _tableview->setDataSource(self());
    _tableview->setDelegate(self());
    // The footer height is 80 * r + 92: the 72-point gap above the button, the button itself (80 *
    // r) and 20 points below it. For r = 0.5 that is 132.
    auto footer = kit::make<kit::View>(kit::Rect{0, 0, w, 80 * r + 92});
    auto add = ZTCustom::buttonBottomWithRect({75 * r, 72, 600 * r, 80 * r});
    add->setTitle("添加新地址");
    add->addAction(kit::weakAction(self(), &AddressViewController::addClick), kit::ControlEvent::TouchUpInside);
    footer->addSubview(add);
    _tableview->setTableFooterView(footer);
    view()->addSubview(_tableview);
    reqeustData(kit::Value::dictionary({{"c", kListAction}}));
}

// Every change goes to the server; the list shows what the server answers. A change (an id:
// the default or a delete) is never answered from the cache.
void AddressViewController::reqeustData(const kit::Value& parameters) {
    std::weak_ptr<AddressViewController> weakSelf = self();
    // load is false exactly when the parameters carry an id, which happens only for normalDic and
    // deleteID. Plain reloads from viewDidLoad and gotoValue pass true.
    bool load = !parameters.has("id");
    ZTNetRequest::request().requestAction("", parameters, "", load, [weakSelf](kit::Value reply) {
        auto strong = weakSelf.lock();
        if (!strong) return;
        // Anything other than an array under "list" empties the table instead of keeping the old
        // rows.
        strong->_addresss = reply["list"].isArray() ? reply["list"] : kit::Value::array();
        strong->_tableview->reloadData();
    });
}

void AddressViewController::addClick() { openForm({}); }

void AddressViewController::openForm(const kit::Value& address) {
    setHidesBottomBarWhenPushed(true);
    performSegueWithIdentifier(formSegue, address);
}

void AddressViewController::normalDic(AddressTableViewCell&, const kit::Value& address) {
    // The default request and the hand-over to the delegate happen together, so the delegate gets
    // the row's address without waiting for the server's answer.
    reqeustData(kit::Value::dictionary({{"c", kListAction}, {"id", address["address_id"].stringValue()}}));
    if (auto delegate = _delegate.lock()) delegate->gotoValue(*this, address);
}

void AddressViewController::editDic(AddressTableViewCell&, const kit::Value& address) { openForm(address); }

void AddressViewController::deleteID(AddressTableViewCell&, const std::string& addressId) {
    // The id comes from the cell, which recorded it when its confirmation alert opened.
    reqeustData(kit::Value::dictionary({{"c", kListAction}, {"action", "del"}, {"id", addressId}}));
}

void AddressViewController::gotoValue(kit::ViewController&, const kit::Value&) {
    reqeustData(kit::Value::dictionary({{"c", kListAction}}));
}

void AddressViewController::prepareForSegue(kit::StoryboardSegue& segue, const kit::Value& sender) {
    // Only formSegue is handled, and only when its destination is the address form, which then
    // reports a save here.
    if (segue.identifier() != formSegue) return;
    auto form = std::dynamic_pointer_cast<AddAddressViewController>(segue.destinationViewController());
    if (!form) return;
    form->setDelegate(self());
    // Editing passes the row's address dictionary so the form starts filled; any other sender
    // leaves the form without a source.
    if (sender.isDictionary()) form->setSourceDic(sender);
}

int AddressViewController::numberOfSections(kit::TableView&) { return static_cast<int>(_addresss.count()); }

int AddressViewController::numberOfRows(kit::TableView&, int) { return 1; }

std::shared_ptr<kit::TableViewCell> AddressViewController::cellForRow(kit::TableView& tableView,
                                                                      const kit::IndexPath& indexPath) {
    auto cell = tableView.dequeueReusableCellAs<AddressTableViewCell>(AddressTableViewCell::reuseID, indexPath);
    // Set on every dequeue because cells are reused across rows.
    cell->setDelegate(self());
    // heightForRow gets the same address and edit flag, so the computed height matches what the
    // cell lays out.
    cell->configWithAddressTableViewCell(_addresss[static_cast<std::size_t>(indexPath.section)], true);
    return cell;
}

double AddressViewController::heightForRow(kit::TableView& tableView, const kit::IndexPath& indexPath) {
    return AddressTableViewCell::calculateHeightWithDictionary(_addresss[static_cast<std::size_t>(indexPath.section)],
                                                               tableView.frame().width(), true);
}

double AddressViewController::heightForHeader(kit::TableView&, int) { return 0.1; }

double AddressViewController::heightForFooter(kit::TableView&, int) { return 20 * ratio(); }

void AddressViewController::willDisplayCell(kit::TableView& tableView, kit::TableViewCell& cell,
                                            const kit::IndexPath& indexPath) {
    TableViewSeparator::willDisplayCell(tableView, cell, indexPath);
}

void AddressViewController::didSelectRow(kit::TableView& tableView, const kit::IndexPath& indexPath) {
    // Selecting a row does nothing else; every action comes from the cell's buttons.
    tableView.deselectRow(indexPath, true);
}

}  // namespace kelvora
