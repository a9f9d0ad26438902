/*
 * Runs one phone form (country, mobile number, SMS code, password) for four account flows, chosen
 * by the style value set through the "style" key before the view loads. viewDidLoad builds all
 * rows and buttons first; chooseFlow then reads the flow table to set the title, the confirm text,
 * whether the agreement row shows, and the two server actions. The code button sends the code
 * action and starts a countdown when the reply arrives. Confirm checks the fields, sends the
 * submit action while no other submit is pending, and on success stores the login, leaves and
 * announces it. The country picker reports back through the delegate method.
 */
#include "account/PasswordViewController.h"

#include "account/AccountForm.h"
#include "account/CountryCodeViewController.h"
#include "account/LoginState.h"
#include "core/Palette.h"
#include "core/Utility.h"
#include "core/ZTCustom.h"
#include "core/ZTNetRequest.h"
#include "kit/foundation/Log.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/ProgressHUD.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/StoryboardSegue.h"
#include "kit/ui/TextField.h"
#include "kit/ui/WeakAction.h"
#include "kit/ui/Window.h"

namespace kelvora {
namespace {

// The form starts 20 points below the full navigation bar height.
constexpr double kFormTop = kit::NavigationBar::fullHeight + 20;
constexpr double kRowGap = 12;
constexpr double kCodeButtonWidth = 110;

// One entry per style: the screen title, the confirm button text, the action that requests a code
// and the action that submits the form.
struct Flow {
    const char* title;
    const char* confirmTitle;
    const char* codeAction;
    const char* submitAction;
};

const Flow& flowOf(int style) {
    static const Flow flows[] = {
        {"找回密码", "完成", "send.forget", "user.forget"},
        {"注册账户", "注册", "send.register", "user.register"},
        {"绑定手机", "完成", "send.bind", "user.bind"},
        {"修改密码", "完成", "send.modifypasswd", "user.modifypasswd"},
    };
    // Styles 0 to 2 pick their own entry; any other value, negative ones included, uses the last
    // entry, so a style of 5 behaves as a password change.
    return flows[style >= 0 && style <= 2 ? style : 3];
}

}  // namespace

// Stops the countdown timer along with the screen, so it does not keep updating the code button.
PasswordViewController::~PasswordViewController() { _countdown.invalidate(); }

void PasswordViewController::didCreate() {
    kit::ViewController::didCreate();
    std::weak_ptr<PasswordViewController> weakSelf = std::static_pointer_cast<PasswordViewController>(shared_from_this());
    // The setter stays weak so the key's handler does not own the controller; the value must
    // arrive before viewDidLoad, because chooseFlow reads _style only once.
    declareKey("style", [weakSelf](const kit::Value& value) {
        if (auto self = weakSelf.lock()) self->setStyle(value.intValue());
    });
}

void PasswordViewController::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    view()->setBackgroundColor(kit::Color(0.96, 0.96, 0.96, 1));
    AccountForm::background(*view())->addAction(kit::weakAction(*this, &PasswordViewController::backgroundClick),
                                                kit::ControlEvent::TouchUpInside);
    // Must come before chooseFlow, which configures _confirmBT and _agreeView that this step
    // creates.
    buildRows();
    chooseFlow();
}

void PasswordViewController::chooseFlow() {
    const Flow& flow = flowOf(_style);
    setTitle(flow.title);
    _confirmBT->setTitle(flow.confirmTitle);
    _agreeView->setHidden(!showsAgreement());
    _codeAction = flow.codeAction;
    _submitAction = flow.submitAction;
}

void PasswordViewController::buildRows() {
    double width = view()->bounds().width() - 2 * AccountForm::margin, x = AccountForm::margin;
    _countryView = AccountForm::borderedRow({x, kFormTop, width, AccountForm::rowHeight});
    _countryLB = Palette::label(14, Palette::grey02());
    _countryLB->setFrame({10, 0, width - 40, AccountForm::rowHeight});
    _countryLB->setText(defaultCountry);
    _countryView->addSubview(_countryLB);
    // The button covers the whole country row, so a tap anywhere on it opens the picker; the ">"
    // sits 12 points from the right edge.
    auto countryButton = kit::make<kit::Button>(_countryView->bounds());
    countryButton->setTitle(">");
    countryButton->setTitleColor(Palette::grey06());
    countryButton->setContentHorizontalAlignment(kit::ContentHorizontalAlignment::Right);
    countryButton->setContentEdgeInsets({0, 0, 0, 12});
    countryButton->addAction(kit::weakAction(*this, &PasswordViewController::countryClick), kit::ControlEvent::TouchUpInside);
    _countryView->addSubview(countryButton);

    // Rows sit one step apart, so row n starts at kFormTop + n * step.
    double step = AccountForm::rowHeight + kRowGap;
    _phoneView = AccountForm::borderedRow({x, kFormTop + step, width, AccountForm::rowHeight});
    _phoneTF = AccountForm::field(*_phoneView, "输入手机号码");
    _phoneTF->setKeyboardType(kit::KeyboardType::PhonePad);
    // The code row is narrower by the button width plus a 10-point gap. The button then starts at
    // its maxX + 10 and ends at x + width, level with the other rows.
    _codeView = AccountForm::borderedRow({x, kFormTop + 2 * step, width - kCodeButtonWidth - 10, AccountForm::rowHeight});
    _codeTF = AccountForm::field(*_codeView, "输入验证码");
    _codeTF->setKeyboardType(kit::KeyboardType::NumberPad);
    _codeBT = ZTCustom::buttonBottomWithRect({_codeView->frame().maxX() + 10, kFormTop + 2 * step, kCodeButtonWidth,
                                              AccountForm::rowHeight});
    _codeBT->setTitle("获取验证码");
    _codeBT->titleLabel()->setFont(Palette::font(14));
    _codeBT->addAction(kit::weakAction(*this, &PasswordViewController::sendCodeClick), kit::ControlEvent::TouchUpInside);
    _passwordView = AccountForm::borderedRow({x, kFormTop + 3 * step, width, AccountForm::rowHeight});
    // The password field leaves room at the right for the show-password button.
    _passwordTF = AccountForm::field(*_passwordView, "请输入不少于6位的密码", AccountForm::lookButtonWidth);
    _passwordTF->setSecureTextEntry(true);
    AccountForm::lookButton(*_passwordView)->addAction(kit::weakAction(*this, &PasswordViewController::lookClick),
                                                       kit::ControlEvent::TouchUpInside);
    for (const auto& part : {_countryView, _phoneView, _codeView, _passwordView}) view()->addSubview(part);
    view()->addSubview(_codeBT);
    buildAgreement(_passwordView->frame().maxY() + kRowGap);
    // Confirm is placed below the agreement row even when that row is hidden, so its position is
    // the same in every flow.
    _confirmBT = ZTCustom::buttonBottomWithRect({x, _agreeView->frame().maxY() + kRowGap, width, AccountForm::rowHeight});
    _confirmBT->addAction(kit::weakAction(*this, &PasswordViewController::confirmClick), kit::ControlEvent::TouchUpInside);
    view()->addSubview(_confirmBT);
}

void PasswordViewController::buildAgreement(double top) {
    _agreeView = kit::make<kit::View>(kit::Rect{AccountForm::margin, top, view()->bounds().width() - 2 * AccountForm::margin, 30});
    _agreeBT = kit::make<kit::Button>(kit::Rect{0, 0, 30, 30});
    _agreeBT->setTitle("○");
    _agreeBT->setTitle("●", kit::ControlState::Selected);
    _agreeBT->setTitleColor(Palette::accent());
    // Ticked by default.
    _agreeBT->setSelected(true);
    _agreeBT->addAction(kit::weakAction(*this, &PasswordViewController::agreeClick), kit::ControlEvent::TouchUpInside);
    auto agreeText = Palette::label(12, Palette::grey06());
    // Fixed positions: the tick box spans 0 to 30, the text 30 to 120, and the agreement link 120
    // to 260.
    agreeText->setFrame({30, 0, 90, 30});
    agreeText->setText("我已阅读并同意");
    auto protocolButton = kit::make<kit::Button>(kit::Rect{120, 0, 140, 30});
    protocolButton->setTitle("《Kelvora用户协议》");
    protocolButton->setTitleColor(Palette::accent());
    protocolButton->titleLabel()->setFont(Palette::font(12));
    protocolButton->setContentHorizontalAlignment(kit::ContentHorizontalAlignment::Left);
    protocolButton->addAction(kit::weakAction(*this, &PasswordViewController::protocolsClick), kit::ControlEvent::TouchUpInside);
    // The element type is spelled out because the list mixes Button and Label pointers, which a
    // plain braced list could not deduce as one type.
    for (const auto& part : std::initializer_list<std::shared_ptr<kit::View>>{_agreeBT, agreeText, protocolButton}) {
        _agreeView->addSubview(part);
    }
    view()->addSubview(_agreeView);
}

void PasswordViewController::prepareForSegue(kit::StoryboardSegue& segue, const kit::Value&) {
    // Only a country picker destination gets this controller as its delegate; other segues pass
    // through.
    if (auto list = segue.destinationAs<CountryCodeViewController>()) {
        list->setDelegate(std::static_pointer_cast<PasswordViewController>(shared_from_this()));
    }
}

void PasswordViewController::countryClick() { performSegueWithIdentifier(countrySegue); }

void PasswordViewController::countryCodeViewControllerSelectSource(const kit::Value& entry) {
    kit::Log::print(entry.description());
    // Shown as country, a space, then code, the same shape as defaultCountry, for example "中国
    // +86".
    _countryLB->setText(entry["country"].stringValue() + " " + entry["code"].stringValue());
}

void PasswordViewController::sendCodeClick() {
    // An empty number is the only check before the code is requested.
    if (_phoneTF->text().empty()) return Utility::topAlertView("请输入手机号码");
    kit::Value parameters = kit::Value::dictionary({{"c", _codeAction}, {"phone", _phoneTF->text()}});
    std::weak_ptr<PasswordViewController> weakSelf = std::static_pointer_cast<PasswordViewController>(shared_from_this());
    // The countdown starts only when the reply arrives, not on the tap.
    ZTNetRequest::request().requestAction("", parameters, "", false, [weakSelf](kit::Value) {
        if (auto self = weakSelf.lock()) self->startCountdown();
    });
}

// One countdown on the button: a second answer while it runs leaves it as it is.
void PasswordViewController::startCountdown() {
    // A second reply while the countdown runs leaves it as it is.
    if (!_countdown.isValid()) _countdown = Utility::startTime(_codeBT);
}

void PasswordViewController::confirmClick() {
    if (_phoneTF->text().empty()) return Utility::topAlertView("请输入手机号码");
    if (_codeTF->text().empty()) return Utility::topAlertView("请输入验证码");
    if (_passwordTF->text().empty()) return Utility::topAlertView("请输入密码");
    // The tick is required only in the flows that show the agreement row; without it, submit stops
    // with no message.
    if (showsAgreement() && !_agreeBT->isSelected()) return;
    // While a submit is pending, further taps are dropped; only the second callback clears the
    // flag.
    if (_submitting) return;
    _submitting = true;
    kit::Value parameters = kit::Value::dictionary(
        {{"c", _submitAction}, {"phone", _phoneTF->text()}, {"passwd", _passwordTF->text()}, {"vcode", _codeTF->text()}});
    std::weak_ptr<PasswordViewController> weakSelf = std::static_pointer_cast<PasswordViewController>(shared_from_this());
    ZTNetRequest::request().requestAction(
        "", parameters, "请稍等...", false,
        [weakSelf](kit::Value reply) {
            // Storing the login and announcing it happen even if the screen is already gone; only
            // leave depends on the lock.
            LoginState::store(reply);
            if (auto self = weakSelf.lock()) self->leave();
            // The success message goes on the main window because this screen is leaving.
            if (auto window = Utility::mainWindow()) kit::ProgressHUD::showSuccess(*window, "修改成功");
            LoginState::announce();
        },
        [weakSelf] {
            if (auto self = weakSelf.lock()) self->_submitting = false;
        });
}

void PasswordViewController::leave() {
    // Styles 0 and 1 dismiss the presentation; any other style pops this screen and those above
    // it, when a navigation stack exists.
    if (_style == 0 || _style == 1) {
        dismissViewController(true);
    } else if (auto stack = navigationController()) {
        stack->popViewControllerAndAbove(*this, true);
    }
}

void PasswordViewController::agreeClick() { _agreeBT->setSelected(!_agreeBT->isSelected()); }

void PasswordViewController::lookClick(kit::Control& sender) {
    // Only a button sender toggles the password visibility; any other control is ignored.
    if (auto look = dynamic_cast<kit::Button*>(&sender)) AccountForm::toggleLook(*look, *_passwordTF);
}

void PasswordViewController::backgroundClick() {
    for (const auto& field : {_phoneTF, _codeTF, _passwordTF}) field->resignFirstResponder();
}

void PasswordViewController::protocolsClick() {
    // Falls back to the main storyboard when this controller has none.
    auto board = storyboard() ? storyboard() : kit::Storyboard::main();
    auto page = board->instantiate("WebViewController");
    auto stack = navigationController();
    // Without both the page and a navigation stack, nothing opens.
    if (!page || !stack) return;
    page->setValueForKey("titleStr", "Kelvora用户协议");
    page->setValueForKey("urlString", ZTNetRequest::endpoint() + "?c=member.protocol");
    stack->pushViewController(page, true);
}

}  // namespace kelvora
