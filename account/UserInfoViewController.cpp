/*
 * Shows the signed-in user's profile as a six-row table, with a logout button in its footer. Each
 * time the screen appears, the stored user record is read into _sourceDic, and every cell takes
 * its detail from that record. Taps open an editor, a sheet, a picker or a pushed screen. The
 * edits and the avatar upload go to the server, whose reply is stored back into LoginState and
 * also replaces _sourceDic, after which only the changed row is reloaded. Logout asks first, then
 * clears the login state and leaves the screen.
 */
#include "account/UserInfoViewController.h"

#include "account/AvatarTabelViewCell.h"
#include "account/GetPhoto.h"
#include "account/LoginState.h"
#include "account/TFViewController.h"
#include "account/ValueCell.h"
#include "core/AppDelegate.h"
#include "core/Palette.h"
#include "core/TableViewSeparator.h"
#include "core/Utility.h"
#include "core/ZTCustom.h"
#include "core/ZTNetRequest.h"
#include "core/ZTPicker.h"
#include "kit/net/ImageDownloader.h"
#include "kit/ui/ActionSheet.h"
#include "kit/ui/AlertView.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/ProgressHUD.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/WeakAction.h"
#include "kit/ui/Window.h"

namespace kelvora {
namespace {

// Row order is display order: numberOfRows returns RowCount (6), and detailCell's titles table is
// indexed by these same values.
enum Row { AvatarRow, NameRow, GenderRow, BirthdayRow, PasswordRow, PhoneRow, RowCount };
// Both styles are written into the password screen's "style" key by openPasswordScreen, one for
// binding the phone and one for changing the password.
constexpr int kBindStyle = 2;
constexpr int kChangePasswordStyle = 3;

// Maps a row to its detail text. A member_sex of 1 shows "男" and any other value shows "女"; an
// isbind of "0" shows "未绑定" and any other value "已绑定". The avatar and password rows get an empty
// string.
std::string detailOf(const kit::Value& record, int row) {
    switch (row) {
        case NameRow: return record["member_name"].stringValue();
        case GenderRow: return record["member_sex"].intValue() == 1 ? "男" : "女";
        case BirthdayRow: return record["member_birthday"].stringValue();
        case PhoneRow: return record["isbind"].stringValue() == "0" ? "未绑定" : "已绑定";
        default: return {};
    }
}

// The field a row's detail comes from; its detail shows only when the record has it.
const char* fieldOf(int row) {
    switch (row) {
        case NameRow: return "member_name";
        case GenderRow: return "member_sex";
        case BirthdayRow: return "member_birthday";
        case PhoneRow: return "isbind";
        default: return nullptr;
    }
}

}  // namespace

// The table starts below the navigation bar and is shortened by the bar's height, so it fills
// exactly the rest of the view. buildFooter must run after it is made because it sets the table's
// footer.
void UserInfoViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("个人资料");
    kit::Rect bounds = view()->bounds();
    _tableview = kit::make<kit::TableView>(kit::Rect{0, kit::NavigationBar::fullHeight, bounds.width(), bounds.height() - kit::NavigationBar::fullHeight});
    _tableview->setBackgroundColor(kit::Color(0.96, 0.96, 0.96, 1));
    _tableview->setDataSource(self<UserInfoViewController>());
    _tableview->setDelegate(self<UserInfoViewController>());
    view()->addSubview(_tableview);
    buildFooter();
}

// The footer is 453 × ratio() tall, leaving room under the last row for the logout button, which
// sits 72 points down.
void UserInfoViewController::buildFooter() {
    double width = view()->bounds().width();
    auto footer = kit::make<kit::View>(kit::Rect{0, 0, width, 453 * ratio()});
    footer->setBackgroundColor(kit::Color::clearColor());
    auto logout = ZTCustom::buttonBottomWithRect({30 * ratio(), 72, 690 * ratio(), 78 * ratio()});
    logout->setTitle("退出登录");
    logout->addAction(kit::weakAction(*this, &UserInfoViewController::outLoginClick), kit::ControlEvent::TouchUpInside);
    footer->addSubview(logout);
    _tableview->setTableFooterView(footer);
}

// Reloads on every appearance, so changes made on pushed screens (nickname, password, binding)
// show on return. A stored record that is not a dictionary leaves the previous _sourceDic in
// place.
void UserInfoViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    kit::Value record = LoginState::userInfo();
    if (record.isDictionary()) _sourceDic = record.copy();
    _tableview->reloadData();
}

int UserInfoViewController::numberOfRows(kit::TableView&, int) { return RowCount; }

// With ratio() at 0.5, the avatar row is 80 points tall and every other row 50.
double UserInfoViewController::heightForRow(kit::TableView&, const kit::IndexPath& indexPath) {
    return (indexPath.row == AvatarRow ? 160 : 100) * ratio();
}

std::shared_ptr<kit::TableViewCell> UserInfoViewController::cellForRow(kit::TableView& tableView,
                                                                      const kit::IndexPath& indexPath) {
    // Every row but the avatar goes through detailCell. The avatar cell is reused when the table
    // has one, and is made otherwise.
    if (indexPath.row != AvatarRow) return detailCell(tableView, indexPath.row);
    auto cell = std::dynamic_pointer_cast<AvatarTabelViewCell>(tableView.dequeueReusableCell(AvatarTabelViewCell::reuseIdentifier));
    if (!cell) cell = kit::make<AvatarTabelViewCell>();
    // The picture is fetched only when the record has member_avatar, with "avatar_normal" shown
    // until it arrives. Without the key, a reused cell keeps whatever image it had.
    if (_sourceDic.has("member_avatar")) {
        kit::ImageDownloader::shared().setImageWithURL(cell->avatar(), _sourceDic["member_avatar"].stringValue(),
                                                       kit::Image::named("avatar_normal"));
    }
    return cell;
}

// titles[0] is never shown, because the avatar row never reaches here. The password row has no
// field, so its detail stays empty.
std::shared_ptr<kit::TableViewCell> UserInfoViewController::detailCell(kit::TableView& tableView, int row) {
    static const char* const titles[] = {"", "昵称", "性别", "生日", "修改密码", "手机号"};
    auto cell = ValueCell::dequeue(tableView, cellIdentifier, Palette::grey04(), true);
    cell->textLabel()->setText(titles[row]);
    const char* field = fieldOf(row);
    cell->detailTextLabel()->setText(field && _sourceDic.has(field) ? detailOf(_sourceDic, row) : "");
    return cell;
}

void UserInfoViewController::willDisplayCell(kit::TableView& tableView, kit::TableViewCell& cell,
                                             const kit::IndexPath& indexPath) {
    TableViewSeparator::willDisplayCell(tableView, cell, indexPath);
}

// An unbound account can only open the bind screen from the phone row; every other row shows the
// prompt. Once bound, the phone row falls to the default case and does nothing.
void UserInfoViewController::didSelectRow(kit::TableView& tableView, const kit::IndexPath& indexPath) {
    tableView.deselectRow(indexPath, true);
    if (!isBound()) {
        if (indexPath.row == PhoneRow) return openPasswordScreen(kBindStyle);
        return Utility::topAlertView("请先绑定手机");
    }
    switch (indexPath.row) {
        case AvatarRow: return changeAvatar();
        case NameRow: {
            auto editor = kit::make<TFViewController>();
            // The bottom bar is hidden before the push so the pushed screen opens without it.
            editor->setUpdateInfoType(0);
            setHidesBottomBarWhenPushed(true);
            if (auto stack = navigationController()) stack->pushViewController(editor, true);
            return;
        }
        case GenderRow: {
            // The tapped index is sent unchanged as the gender value, and detailOf reads 1 back as
            // "男".
            auto sheet = kit::make<kit::ActionSheet>(std::nullopt, self<kit::ActionSheetDelegate>(), std::string("取消"),
                                                     std::nullopt, std::vector<std::string>{"女", "男"});
            return sheet->showInView(view().get());
        }
        case BirthdayRow: {
            // The picker holds only a weak reference, so a date chosen after this screen is gone
            // is dropped.
            std::weak_ptr<UserInfoViewController> weakSelf = self<UserInfoViewController>();
            return ZTPicker::loadGuide()->show([weakSelf](const std::string& date) {
                if (auto strong = weakSelf.lock()) strong->editProfile("birthday", date, BirthdayRow);
            });
        }
        case PasswordRow: return openPasswordScreen(kChangePasswordStyle);
        default: return;
    }
}

// Falls back to the main storyboard when this controller has none. Without the form or a
// navigation stack it returns without showing anything.
void UserInfoViewController::openPasswordScreen(int style) {
    auto board = storyboard() ? storyboard() : kit::Storyboard::main();
    auto form = board->instantiate("PasswordViewController");
    auto stack = navigationController();
    if (!form || !stack) return;
    form->setValueForKey("style", style);
    setHidesBottomBarWhenPushed(true);
    stack->pushViewController(form, true);
}

void UserInfoViewController::actionSheetClickedButtonAtIndex(kit::ActionSheet&, int buttonIndex) {
    // Only the first two buttons send an edit; any other index, such as cancel, does nothing.
    if (buttonIndex == 0 || buttonIndex == 1) editProfile("gender", buttonIndex, GenderRow);
}

// The answer's "user" record is stored in LoginState even if this screen has closed, so the change
// still shows the next time the screen appears.
void UserInfoViewController::editProfile(const std::string& type, const kit::Value& value, int row) {
    kit::Value parameters = kit::Value::dictionary({{"c", "member.edit"}, {"type", type}, {"value", value}});
    std::weak_ptr<UserInfoViewController> weakSelf = self<UserInfoViewController>();
    ZTNetRequest::request().requestAction("", parameters, "", false, [weakSelf, row](kit::Value reply) {
        LoginState::storeUserInfo(reply["user"]);
        if (auto strong = weakSelf.lock()) strong->takeRecord(reply["user"], row);
    });
}

// A reply that is not a dictionary keeps the old record, but the row is still reloaded and the
// success message still shown.
void UserInfoViewController::takeRecord(const kit::Value& record, int row) {
    if (record.isDictionary()) _sourceDic = record.copy();
    _tableview->reloadRows({kit::IndexPath{0, row}});
    if (auto window = Utility::mainWindow()) kit::ProgressHUD::showSuccess(*window, "修改成功");
}

// The photo source calls back with the chosen image, and uploading starts only if this screen
// still exists.
void UserInfoViewController::changeAvatar() {
    std::weak_ptr<UserInfoViewController> weakSelf = self<UserInfoViewController>();
    GetPhoto::getPhoto()->show(self<kit::ViewController>(), [weakSelf](const kit::Image& image) {
        if (auto strong = weakSelf.lock()) strong->uploadAvatar(image);
    });
}

// The upload's reply carries the record under "info", not "user" as member.edit's reply does, and
// it refreshes the avatar row.
void UserInfoViewController::uploadAvatar(const kit::Image& image) {
    std::weak_ptr<UserInfoViewController> weakSelf = self<UserInfoViewController>();
    ZTNetRequest::request().uploadImage("", kit::Value::dictionary({{"c", "member.uploadAvatar"}}), image.jpegData(0.5),
                                        [weakSelf](kit::Value reply) {
                                            LoginState::storeUserInfo(reply["info"]);
                                            if (auto strong = weakSelf.lock()) strong->takeRecord(reply["info"], AvatarRow);
                                        });
}

void UserInfoViewController::outLoginClick() {
    auto alert = kit::make<kit::AlertView>(std::nullopt, "确定要退出当前帐户吗？", self<kit::AlertViewDelegate>(),
                                           std::string("确定"), std::vector<std::string>{"取消"});
    alert->show();
}

// Only button 0 ("确定") logs out. The login state is cleared once the server answers, whatever the
// answer holds and whether or not this screen still exists.
void UserInfoViewController::alertViewClickedButtonAtIndex(kit::AlertView&, int buttonIndex) {
    if (buttonIndex != 0) return;
    std::weak_ptr<UserInfoViewController> weakSelf = self<UserInfoViewController>();
    ZTNetRequest::request().requestAction("", kit::Value::dictionary({{"c", "user.logout"}}), "", false,
                                          [weakSelf](kit::Value) {
                                              LoginState::logOut();
                                              if (auto strong = weakSelf.lock()) strong->backToUserCentre();
                                          });
}

// Without a navigation stack nothing is popped, though the login state is already cleared.
void UserInfoViewController::backToUserCentre() {
    if (auto stack = navigationController()) stack->popViewControllerAndAbove(*this, true);
}

}  // namespace kelvora
