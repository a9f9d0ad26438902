/*
 * Edits the nickname in one text field. viewDidLoad adds a "保存" bar button that calls saveClick
 * through a weak pointer, then builds the field below the navigation bar. When _updateInfoType is
 * 0, it also sets the title and prefills the stored member_name. saveClick rejects empty text with
 * a top alert; otherwise it sets _saving and sends member.edit. The first callback stores the
 * reply's "user", pops the editor and shows a success HUD. Only the second callback clears
 * _saving.
 */
#include "account/TFViewController.h"

#include "account/LoginState.h"
#include "core/AppDelegate.h"
#include "core/Palette.h"
#include "core/Utility.h"
#include "core/ZTNetRequest.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/ProgressHUD.h"
#include "kit/ui/TextField.h"
#include "kit/ui/Window.h"

namespace kelvora {

void TFViewController::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    std::weak_ptr<TFViewController> weakSelf = std::static_pointer_cast<TFViewController>(shared_from_this());
    navigationItem()->setRightBarButtonItem(
        kit::BarButtonItem::withTitle("保存", kit::BarButtonItemStyle::Plain, [weakSelf](kit::BarButtonItem&) {
            if (auto self = weakSelf.lock()) self->saveClick();
        }));
    // A light grey with all three components at 240/255.
    view()->setBackgroundColor(kit::Color(240 / 255.0, 240 / 255.0, 240 / 255.0, 1));
    double width = view()->bounds().width();
    _textField = kit::make<kit::TextField>(kit::Rect{0, 30 * ratio() + kit::NavigationBar::fullHeight, width, 100 * ratio()});
    _textField->setBackgroundColor(kit::Color::whiteColor());
    _textField->setTextColor(Palette::grey04());
    _textField->setFont(Palette::font(14));
    _textField->setClearButtonMode(kit::TextFieldViewMode::WhileEditing);
    // The 15-point-wide left view is shown in every mode (see the next lines), which insets the
    // text.
    _textField->setLeftView(kit::make<kit::View>(kit::Rect{0, 0, 15, 1}));  // the text keeps off the edge
    _textField->setLeftViewMode(kit::TextFieldViewMode::Always);
    view()->addSubview(_textField);
    // Any other type leaves the title and the text empty.
    if (_updateInfoType == 0) {
        setTitle("修改昵称");
        _textField->setText(LoginState::userInfo()["member_name"].stringValue());
    }
}

// One save at a time: a second tap while the first is on its way, or during the pop after it,
// would pop the profile under the editor too.
void TFViewController::saveClick() {
    if (_saving) return;
    // Empty text is rejected before _saving is set, so the rejection never blocks a later tap.
    if (_textField->text().empty()) return Utility::topAlertView("请输入昵称");
    kit::Value parameters = kit::Value::dictionary({{"c", "member.edit"}, {"type", "nickname"}, {"value", _textField->text()}});
    std::weak_ptr<TFViewController> weakSelf = std::static_pointer_cast<TFViewController>(shared_from_this());
    _saving = true;
    ZTNetRequest::request().requestAction(
        "", parameters, "", false,
        [weakSelf](kit::Value reply) {
            // The user record is stored even if the editor has already gone away.
            LoginState::storeUserInfo(reply["user"]);
            if (auto self = weakSelf.lock()) {
                if (auto stack = self->navigationController()) stack->popViewControllerAndAbove(*self, true);
            }
            // The success HUD goes on the main window, so it stays visible after the pop.
            if (auto window = Utility::mainWindow()) kit::ProgressHUD::showSuccess(*window, "修改成功");
        },
        [weakSelf] {
            if (auto self = weakSelf.lock()) self->_saving = false;
        });
}

}  // namespace kelvora
