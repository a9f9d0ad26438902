/*
 * Builds the profile tab: a table with a user header above six fixed rows, plus settings and
 * messages items in the bar. Each time the screen appears, the header reloads and passes back a
 * counters value. That value becomes _sourceDic and the table redraws, so the coupon row's detail
 * follows it. A row tap opens a segue, the customer-service page or a dial alert; coupons and
 * addresses check LoginState first. A segue sets hidesBottomBarWhenPushed, and viewWillDisappear
 * clears it again.
 */
#include "account/MyViewController.h"

#include "account/LoginState.h"
#include "account/UserHeaderView.h"
#include "account/ValueCell.h"
#include "core/AppDelegate.h"
#include "core/CustomerServicePage.h"
#include "core/Palette.h"
#include "core/TableViewSeparator.h"
#include "core/Utility.h"
#include "kit/foundation/Config.h"
#include "kit/ui/AlertView.h"
#include "kit/ui/Application.h"
#include "kit/ui/AttributedString.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/Device.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/Label.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/TabBar.h"
#include "kit/ui/TabBarController.h"
#include "kit/ui/TableViewCell.h"

namespace kelvora {
namespace {

// The order must match the titles array in cellForRow and the cases in didSelectRow; RowCount (6)
// is the number of rows the table shows.
enum Row { CouponRow, AddressRow, QuestionRow, SettledRow, ChatRow, TelephoneRow, RowCount };
constexpr const char* kCellIdentifier = "cell";

// The title, with the service hours (rows 4 and 5) in small grey type.
kit::AttributedString rowTitle(const std::string& title) {
    kit::AttributedString text(title, kit::TextAttributes{Palette::font(14), Palette::grey02()});
    // Only titles containing a newline get the hours, which then fall on their second line; in
    // cellForRow these are the chat and telephone titles.
    if (title.find('\n') == std::string::npos) return text;
    text.append(MyViewController::serviceHours, kit::TextAttributes{Palette::font(10), Palette::grey06()});
    return text;
}

}  // namespace

// Read from the service.telephone setting, with the built-in digits used when the setting is
// absent.
std::string MyViewController::telephone() { return kit::Config::shared().get("service.telephone", "4008205776"); }

std::string MyViewController::groupedTelephone() {
    std::string digits = telephone();
    // Only a ten-character value is grouped 3-3-4; for example "0123456789" becomes
    // "012-345-6789". Any other length is returned as it is.
    if (digits.size() != 10) return digits;
    return digits.substr(0, 3) + "-" + digits.substr(3, 3) + "-" + digits.substr(6);
}

void MyViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("我的");
    kit::Rect bounds = view()->bounds();
    // Between the navigation bar and the tab bar, which this tab's root screen shows.
    double top = kit::Device::statusBarHeight + kit::NavigationBar::contentHeight;
    // The height is the view's height minus the top offset and the tab bar, so the last row ends
    // above the tab bar.
    _tableview = kit::make<kit::TableView>(kit::Rect{0, top, bounds.width(), bounds.height() - top - kit::TabBar::barHeight});
    _tableview->setDataSource(self<MyViewController>());
    _tableview->setDelegate(self<MyViewController>());
    _headerview = kit::make<UserHeaderView>();
    _headerview->setDelegate(self<MyViewController>());
    _tableview->setTableHeaderView(_headerview);
    _tableview->setRowHeight(100 * ratio());
    _tableview->setSectionHeaderHeight(20 * ratio());
    _tableview->setTableFooterView(kit::make<kit::View>());
    view()->addSubview(_tableview);
    buildBarItems();
}

void MyViewController::buildBarItems() {
    // The bar items own these handlers, so they hold the controller only weakly and do nothing
    // once it is gone.
    std::weak_ptr<MyViewController> weakSelf = self<MyViewController>();
    // Makes one handler per segue identifier; the captured pointer is to a string literal, which
    // lasts for the whole program.
    auto open = [weakSelf](const char* segue) {
        return [weakSelf, segue](kit::BarButtonItem&) {
            if (auto strong = weakSelf.lock()) strong->performSegueWithIdentifier(segue);
        };
    };
    navigationItem()->setLeftBarButtonItem(kit::BarButtonItem::withTitle("设置", kit::BarButtonItemStyle::Plain, open("SettingVC")));
    navigationItem()->setRightBarButtonItem(kit::BarButtonItem::withTitle("消息", kit::BarButtonItemStyle::Plain, open("MessageVC")));
}

void MyViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    std::weak_ptr<MyViewController> weakSelf = self<MyViewController>();
    // Runs on every appearance so a login or logout made elsewhere shows here; the reply can come
    // after the screen has gone, hence the lock.
    _headerview->reloadData([weakSelf](const kit::Value& counters) {
        auto strong = weakSelf.lock();
        if (!strong) return;
        strong->_sourceDic = counters;
        // Reloading after storing the counters is what refreshes the coupon row's detail.
        strong->_tableview->reloadData();
    });
}

void MyViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    setHidesBottomBarWhenPushed(false);
}

void MyViewController::prepareForSegue(kit::StoryboardSegue&, const kit::Value&) { setHidesBottomBarWhenPushed(true); }

int MyViewController::numberOfRows(kit::TableView&, int) { return RowCount; }

double MyViewController::heightForHeader(kit::TableView&, int) { return 20 * ratio(); }

std::string MyViewController::couponDetail() const {
    // No detail before a dictionary reply has arrived, or when the coupon count is zero.
    if (!_sourceDic.isDictionary() || _sourceDic["coupon"].intValue() == 0) return {};
    return _sourceDic["coupon"].stringValue() + "张优惠劵";
}

std::shared_ptr<kit::TableViewCell> MyViewController::cellForRow(kit::TableView& tableView, const kit::IndexPath& indexPath) {
    auto cell = ValueCell::dequeue(tableView, kCellIdentifier, Palette::grey06(), true);
    cell->textLabel()->setNumberOfLines(0);
    // Indexed by row, in the order of Row; the trailing newlines on the last two make rowTitle add
    // the service hours.
    const std::string titles[] = {"优惠劵", "地址管理", "常见问题", "海外买手入驻", std::string("联系客服\n"),
                                  "客服电话  " + groupedTelephone() + "\n"};
    cell->textLabel()->setAttributedText(rowTitle(titles[indexPath.row]));
    // Cells are reused, so every row other than the coupon row sets an empty detail to clear old
    // text.
    cell->detailTextLabel()->setText(indexPath.row == CouponRow ? couponDetail() : "");
    return cell;
}

void MyViewController::willDisplayCell(kit::TableView& tableView, kit::TableViewCell& cell, const kit::IndexPath& indexPath) {
    TableViewSeparator::willDisplayCell(tableView, cell, indexPath);
}

void MyViewController::didSelectRow(kit::TableView& tableView, const kit::IndexPath& indexPath) {
    switch (indexPath.row) {
        case CouponRow: performIfLoggedIn("CouponsVC"); break;
        case AddressRow: performIfLoggedIn("AddressVC"); break;
        case QuestionRow: performSegueWithIdentifier("QuestionVC"); break;
        case SettledRow: performSegueWithIdentifier("SettledVC"); break;
        case ChatRow: CustomerServicePage::open(self<kit::ViewController>()); break;
        case TelephoneRow: askToDial(); break;
        default: break;
    }
    tableView.deselectRow(indexPath, true);
}

void MyViewController::performIfLoggedIn(const char* segue) {
    // Without a login, this shows the login screen and the segue is not performed.
    if (!LoginState::isLoggedIn()) return Utility::showLogin();
    performSegueWithIdentifier(segue);
}

void MyViewController::askToDial() {
    auto alert = kit::make<kit::AlertView>(std::nullopt, "客服电话:" + telephone(), self<kit::AlertViewDelegate>(),
                                           std::string("拨打"), std::vector<std::string>{"取消"});
    alert->show();
}

void MyViewController::alertViewClickedButtonAtIndex(kit::AlertView&, int buttonIndex) {
    // Only button index 0 dials; any other index, including cancel, just closes the alert.
    if (buttonIndex == 0) kit::Application::shared().openURL("tel://" + telephone());
}

void MyViewController::userHeaderViewClick(int index) {
    static const char* const segues[] = {"UserInfoVC", "MyOrderVC", "MyLoveVC", "MyCollectionVC"};
    // Header buttons 0 to 3 map to the four segues in order; any other index is ignored.
    if (index >= 0 && index < 4) performSegueWithIdentifier(segues[index]);
}

}  // namespace kelvora
