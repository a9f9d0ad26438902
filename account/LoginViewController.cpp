/*
 * Builds the login screen in code: a phone and password form, two links that open the password
 * screen through one segue, and three social login buttons. A phone login posts user.login with
 * the typed text. A social login runs the platform's sign-in, then fetches the account icon when
 * its address is http or https, and uploads the account fields with those bytes as
 * user.thirdLogin. Both paths end in the static completeLogin, which stores and announces even if
 * the screen has gone and dismisses only when it still exists.
 */
#include "account/LoginViewController.h"

#include "account/AccountForm.h"
#include "account/LoginState.h"
#include "account/PasswordViewController.h"
#include "core/Palette.h"
#include "core/Utility.h"
#include "core/ZTCustom.h"
#include "core/ZTNetRequest.h"
#include "kit/foundation/Log.h"
#include "kit/net/HttpClient.h"
#include "kit/services/Services.h"
#include "kit/services/SocialService.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/StoryboardSegue.h"
#include "kit/ui/TextField.h"
#include "kit/ui/WeakAction.h"

namespace kelvora {
namespace {

// The form starts 30 points below the full navigation bar height, and each row after it is placed
// from the previous row's maxY.
constexpr double kFormTop = kit::NavigationBar::fullHeight + 30;
constexpr double kRowGap = 12;

bool isWebAddress(const std::string& text) { return text.starts_with("http://") || text.starts_with("https://"); }

}  // namespace

void LoginViewController::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    setTitle("手机号登录");
    view()->setBackgroundColor(kit::Color(0.96, 0.96, 0.96, 1));
    AccountForm::background(*view())->addAction(kit::weakAction(*this, &LoginViewController::backgroundClick),
                                                kit::ControlEvent::TouchUpInside);
    // The close button's closure holds only a weak reference, so the button does not keep the
    // controller alive, and a tap after release does nothing.
    std::weak_ptr<LoginViewController> weakSelf = std::static_pointer_cast<LoginViewController>(shared_from_this());
    navigationItem()->setLeftBarButtonItem(
        kit::BarButtonItem::withTitle("关闭", kit::BarButtonItemStyle::Plain, [weakSelf](kit::BarButtonItem&) {
            if (auto self = weakSelf.lock()) self->closeClick();
        }));
    // The order matters: buildLinks places its buttons from _loginBT's frame, so buildForm must
    // run first.
    buildForm();
    buildLinks();
    buildSocialButtons();
}

void LoginViewController::buildForm() {
    // The rows span the view width less a margin on each side.
    double width = view()->bounds().width() - 2 * AccountForm::margin;
    _phoneView = AccountForm::borderedRow({AccountForm::margin, kFormTop, width, AccountForm::rowHeight});
    _phoneTF = AccountForm::field(*_phoneView, "输入手机号码");
    _phoneTF->setKeyboardType(kit::KeyboardType::PhonePad);
    _passwordView = AccountForm::borderedRow(
        {AccountForm::margin, _phoneView->frame().maxY() + kRowGap, width, AccountForm::rowHeight});
    _passwordTF = AccountForm::field(*_passwordView, "输入密码", AccountForm::lookButtonWidth);
    _passwordTF->setSecureTextEntry(true);
    AccountForm::lookButton(*_passwordView)->addAction(kit::weakAction(*this, &LoginViewController::lookClick),
                                                       kit::ControlEvent::TouchUpInside);
    // The login button sits 2 × kRowGap = 24 points below the password row, while the rows
    // themselves are 12 points apart.
    _loginBT = ZTCustom::buttonBottomWithRect(
        {AccountForm::margin, _passwordView->frame().maxY() + 2 * kRowGap, width, AccountForm::rowHeight});
    _loginBT->setTitle("登录");
    _loginBT->addAction(kit::weakAction(*this, &LoginViewController::loginClick), kit::ControlEvent::TouchUpInside);
    // The button is cast to View so the initializer list has one element type.
    for (const auto& part : {_phoneView, _passwordView, std::static_pointer_cast<kit::View>(_loginBT)}) {
        view()->addSubview(part);
    }
}

std::shared_ptr<kit::Button> LoginViewController::textButton(const std::string& title, const kit::Rect& frame) {
    auto button = kit::make<kit::Button>(frame);
    button->setTitle(title);
    button->setTitleColor(Palette::grey04());
    button->titleLabel()->setFont(Palette::font(13));
    view()->addSubview(button);
    return button;
}

// The links sit 12 points under the login button. "忘记密码?" is at the left margin and "快速注册" is
// right-aligned at x = width − margin − 80.
void LoginViewController::buildLinks() {
    double top = _loginBT->frame().maxY() + kRowGap, width = view()->bounds().width();
    textButton("忘记密码?", {AccountForm::margin, top, 80, 30})
        ->addAction(kit::weakAction(*this, &LoginViewController::forgetClick), kit::ControlEvent::TouchUpInside);
    textButton("快速注册", {width - AccountForm::margin - 80, top, 80, 30})
        ->addAction(kit::weakAction(*this, &LoginViewController::registerClick), kit::ControlEvent::TouchUpInside);
}

void LoginViewController::buildSocialButtons() {
    kit::Rect bounds = view()->bounds();
    auto caption = Palette::label(12, Palette::grey06());
    caption->setFrame({0, bounds.height() - 150, bounds.width(), 20});
    caption->setText("使用第三方账号登录");
    caption->setTextAlignment(kit::TextAlignment::Center);
    view()->addSubview(caption);
    struct Entry {
        const char* title;
        const char* image;
        void (LoginViewController::*action)();
    };
    const Entry entries[] = {{"微信", "login_wechat", &LoginViewController::wechatLogin},
                             {"QQ", "login_qq", &LoginViewController::qqLogin},
                             {"微博", "login_sina", &LoginViewController::sinaLogin}};
    // Four equal gaps are used: one at each edge and two between the three 50-point buttons. For a
    // width of 375, gap = (375 − 150) / 4 = 56.25, so the buttons start at x 56.25, 162.5 and
    // 268.75, 110 points above the bottom and under the caption.
    double side = 50, gap = (bounds.width() - 3 * side) / 4;
    for (int i = 0; i < 3; ++i) {
        auto button = kit::make<kit::Button>(kit::Rect{gap + i * (side + gap), bounds.height() - 110, side, side});
        button->setImage(kit::Image::named(entries[i].image));
        button->setAccessibilityLabel(entries[i].title);
        // A member-function pointer from the table lets one loop wire each platform to its own
        // action.
        button->addAction(kit::weakAction(*this, entries[i].action), kit::ControlEvent::TouchUpInside);
        view()->addSubview(button);
    }
}

// The sender's int becomes the password screen's style: forgetClick passes 0 and registerClick
// passes 1. A segue to any other screen is left unchanged.
void LoginViewController::prepareForSegue(kit::StoryboardSegue& segue, const kit::Value& sender) {
    if (auto form = segue.destinationAs<PasswordViewController>()) {
        form->setStyle(sender.intValue());
    }
}

void LoginViewController::closeClick() { dismissViewController(true); }

void LoginViewController::lookClick(kit::Control& sender) {
    // The look button is toggled only when the sender really is a Button; any other control is
    // ignored.
    if (auto look = dynamic_cast<kit::Button*>(&sender)) AccountForm::toggleLook(*look, *_passwordTF);
}

void LoginViewController::backgroundClick() {
    _phoneTF->resignFirstResponder();
    _passwordTF->resignFirstResponder();
}

void LoginViewController::forgetClick() { performSegueWithIdentifier("PasswordVC", 0); }

void LoginViewController::registerClick() { performSegueWithIdentifier("PasswordVC", 1); }

void LoginViewController::loginClick() {
    // The phone is checked first, so with both fields empty only the phone alert appears. Any
    // non-empty text is sent as typed.
    if (_phoneTF->text().empty()) return Utility::topAlertView("请输入手机号码");
    if (_passwordTF->text().empty()) return Utility::topAlertView("请输入密码");
    kit::Value parameters =
        kit::Value::dictionary({{"c", "user.login"}, {"phone", _phoneTF->text()}, {"passwd", _passwordTF->text()}});
    std::weak_ptr<LoginViewController> weakSelf = std::static_pointer_cast<LoginViewController>(shared_from_this());
    // The completion captures a weak reference and hands the reply to the static completeLogin.
    ZTNetRequest::request().requestAction("", parameters, "请稍等...", false,
                                          [weakSelf](kit::Value reply) { completeLogin(weakSelf, reply); });
}

// store and announce run even when the screen has already been released, so the login still takes
// effect. Only the dismissal needs the screen.
void LoginViewController::completeLogin(const std::weak_ptr<LoginViewController>& weakSelf, const kit::Value& reply) {
    LoginState::store(reply);
    LoginState::announce();
    if (auto self = weakSelf.lock()) self->dismissViewController(true);
}

void LoginViewController::wechatLogin() { loginWithType(kit::SocialPlatform::WechatSession); }
void LoginViewController::qqLogin() { loginWithType(kit::SocialPlatform::QQ); }
void LoginViewController::sinaLogin() { loginWithType(kit::SocialPlatform::Sina); }

// Both WeChat variants map to "1". A platform not listed here falls out of the switch and yields
// an empty type.
std::string LoginViewController::typeOf(kit::SocialPlatform platform) {
    switch (platform) {
        case kit::SocialPlatform::WechatSession:
        case kit::SocialPlatform::WechatTimeline: return "1";
        case kit::SocialPlatform::QQ: return "2";
        case kit::SocialPlatform::Sina: return "3";
    }
    return "";
}

void LoginViewController::loginWithType(kit::SocialPlatform platform) {
    std::weak_ptr<LoginViewController> weakSelf = std::static_pointer_cast<LoginViewController>(shared_from_this());
    auto social = kit::Services::social();
    // The controller is passed as the presenter of the platform's sign-in. Any response other than
    // success ends quietly, with no alert.
    social->login(platform, shared_from_this(), [weakSelf, platform](const kit::SocialResponse& response) {
        if (response.code != kit::SocialSuccess) return;
        // The account is read back from the social service rather than from the response. The
        // screen must also still exist to continue.
        auto account = kit::Services::social()->account(platform);
        auto self = weakSelf.lock();
        if (account && self) self->socialAccountArrived(platform, *account);
    });
}

// The account's icon is fetched off the main loop (http or https only, capped in time and size);
// its bytes go out unchanged with the account's fields and the platform's access token.
void LoginViewController::socialAccountArrived(kit::SocialPlatform platform, const kit::SocialAccount& account) {
    kit::Log::print("username is ", account.userName, ", uid is ", account.usid, " url is ", account.iconURL);
    kit::Value fields = kit::Value::dictionary({{"c", "user.thirdLogin"},
                                                {"type", typeOf(platform)},
                                                {"uid", account.usid},
                                                {"username", account.userName},
                                                {"avatar", account.iconURL},
                                                {"access_token", account.accessToken}});
    // An icon address that is not http or https sends the login at once with empty bytes.
    if (!isWebAddress(account.iconURL)) return sendThirdLogin(fields, {});
    kit::HttpRequest request = kit::HttpRequest::get(account.iconURL);
    request.timeoutSeconds = iconTimeoutSeconds;
    request.maxResponseBytes = iconMaxBytes;
    std::weak_ptr<LoginViewController> weakSelf = std::static_pointer_cast<LoginViewController>(shared_from_this());
    // The fields are captured by value. On a failed download the failure is logged and the login
    // still goes out, with empty bytes.
    kit::HttpClient::shared().send(std::move(request), [weakSelf, fields](const kit::HttpResponse& response) {
        if (!response.ok()) kit::Log::print("social icon not loaded: ", response.error);
        if (auto self = weakSelf.lock()) self->sendThirdLogin(fields, response.ok() ? response.body : kit::Bytes{});
    });
}

// Both social paths use uploadImage, including when the picture is empty, and its reply goes
// through the same completeLogin as the phone login.
void LoginViewController::sendThirdLogin(const kit::Value& fields, const kit::Bytes& picture) {
    std::weak_ptr<LoginViewController> weakSelf = std::static_pointer_cast<LoginViewController>(shared_from_this());
    ZTNetRequest::request().uploadImage("", fields, picture,
                                        [weakSelf](kit::Value reply) { completeLogin(weakSelf, reply); });
}

}  // namespace kelvora
