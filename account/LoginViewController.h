#pragma once
// LoginViewController: the login screen, root of the scene "UserVC" that Utility::showLogin
// presents. Login by mobile number and password (user.login) or through WeChat, QQ or Sina Weibo
// (user.thirdLogin with the platform's signed access token); registration and recovery open the
// password screen through the segue "PasswordVC" (sender 1 and 0). A success stores the login
// state, announces it and dismisses the presentation.

#include <memory>

#include "kit/foundation/Value.h"
#include "kit/services/SocialTypes.h"
#include "kit/ui/ViewController.h"

namespace kit {
class Button;
class Control;
class TextField;
class View;
}  // namespace kit

namespace kelvora {

class LoginViewController : public kit::ViewController {
public:
    // The icon download of a social login: at most this long and this large.
    static constexpr double iconTimeoutSeconds = 10;
    static constexpr std::size_t iconMaxBytes = 2 * 1024 * 1024;

    std::string typeName() const override { return "LoginViewController"; }
    void viewDidLoad() override;
    kit::StatusBarStyle preferredStatusBarStyle() const override { return kit::StatusBarStyle::LightContent; }
    void prepareForSegue(kit::StoryboardSegue& segue, const kit::Value& sender) override;

    void closeClick();
    void lookClick(kit::Control& sender);
    void loginClick();
    void forgetClick();
    void registerClick();
    void backgroundClick();
    void wechatLogin();
    void qqLogin();
    void sinaLogin();
    void loginWithType(kit::SocialPlatform platform);

    const std::shared_ptr<kit::View>& phoneView() const { return _phoneView; }
    const std::shared_ptr<kit::View>& passwordView() const { return _passwordView; }
    const std::shared_ptr<kit::TextField>& phoneTF() const { return _phoneTF; }
    const std::shared_ptr<kit::TextField>& passwordTF() const { return _passwordTF; }
    const std::shared_ptr<kit::Button>& loginBT() const { return _loginBT; }

    // The server's `type` of a platform: "1" WeChat, "2" QQ, "3" Sina Weibo.
    static std::string typeOf(kit::SocialPlatform platform);

private:
    void buildForm();
    void buildLinks();
    void buildSocialButtons();
    std::shared_ptr<kit::Button> textButton(const std::string& title, const kit::Rect& frame);
    void socialAccountArrived(kit::SocialPlatform platform, const kit::SocialAccount& account);
    void sendThirdLogin(const kit::Value& fields, const kit::Bytes& picture);
    // The login completion: store, announce, then dismiss when the screen is still there.
    static void completeLogin(const std::weak_ptr<LoginViewController>& weakSelf, const kit::Value& reply);

    std::shared_ptr<kit::View> _phoneView;
    std::shared_ptr<kit::View> _passwordView;
    std::shared_ptr<kit::TextField> _phoneTF;
    std::shared_ptr<kit::TextField> _passwordTF;
    std::shared_ptr<kit::Button> _loginBT;
};

}  // namespace kelvora
