// The login screen against the local shop server: by number and password, through a social
// platform with a real or a forged access token, and what closing leaves behind.

#include "account/LoginViewController.h"

#include <gtest/gtest.h>

#include "AccountFixture.h"
#include "account/LoginState.h"
#include "kit/ui/ProgressHUD.h"
#include "core/Notifications.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/services/LocalSocialService.h"
#include "kit/services/Services.h"
#include "kit/ui/AlertAnswer.h"
#include "kit/ui/Button.h"

using kelvora::LoginViewController;

class LoginViewControllerTest : public AccountFixture {
protected:
    // Each test has a server user with a known number, password and name, and the login screen is
    // already presented.
    LoginViewControllerTest() {
        userId = server.createUser("13800000001", "right-secret", "小明");
        login = openLogin();
    }

    // An empty phone or password is not typed at all, so the field keeps whatever it held. The
    // wait for a login or an alert is not asserted here.
    void logInWith(const std::string& phone, const std::string& password) {
        if (!phone.empty()) typeInto(*login->phoneTF(), phone);
        if (!password.empty()) typeInto(*login->passwordTF(), password);
        ASSERT_TRUE(kit::Touch::tap(*login->loginBT()));
        loggedInOrRefused();
    }

    std::shared_ptr<LoginViewController> login;
};

TEST_F(LoginViewControllerTest, RightPasswordStoresAnnouncesAndCloses) {
    ASSERT_NE(login, nullptr);
    std::vector<std::string> posted;
    // The observers are registered under this owner object, whose lifetime ends with the test.
    auto owner = std::make_shared<int>();
    for (const char* name : {kelvora::kResetFrameNotification, kelvora::kRCTokenNotification}) {
        kit::NotificationCenter::defaultCenter().addObserver(owner, name, [&](const kit::Notification& note) {
            // Each notification is recorded by name, with "+kUpdatePage" added when its object
            // carries that key, so both the order and the payload are checked.
            posted.push_back(note.name + (note.object.has("kUpdatePage") ? "+kUpdatePage" : ""));
        });
    }
    // A stale profile field is stored first to show that the login replaces the stored profile
    // wholesale instead of merging into it.
    kit::UserDefaults::standard().setObject("User_Info", kit::Value::dictionary({{"old_field", "x"}}));
    logInWith("13800000001", "right-secret");

    EXPECT_TRUE(loggedIn());
    kit::Value user = kit::UserDefaults::standard().objectForKey("User_Info");
    EXPECT_EQ(user["member_id"].stringValue(), std::to_string(userId));
    EXPECT_EQ(user["member_name"].stringValue(), "小明");
    EXPECT_FALSE(user.has("old_field"));
    EXPECT_FALSE(kit::UserDefaults::standard().stringForKey("RCToken").empty());
    // The login keeps the token obtained at launch, and the server now ties that token to the
    // user.
    EXPECT_EQ(kit::UserDefaults::standard().stringForKey("UserToken"), token);
    EXPECT_EQ(server.tokens().userFor(token), userId);
    // The reset-frame notice, carrying kUpdatePage, must come before the chat-token notice.
    EXPECT_EQ(posted, (std::vector<std::string>{"kResetFrameNotification+kUpdatePage", "kRCTokenNotification"}));
    EXPECT_EQ(window->rootViewController()->presentedViewController(), nullptr);
}

TEST_F(LoginViewControllerTest, OfflineTheSamePasswordLogsNobodyIn) {
    ASSERT_NE(login, nullptr);
    logInWith("13800000001", "right-secret");
    ASSERT_TRUE(loggedIn());
    kelvora::LoginState::logOut();
    login = openLogin();
    ASSERT_NE(login, nullptr);
    // After a real login and logout, the network is switched off to make sure the earlier answer
    // is not reused for the same credentials.
    kelvora::ZTNetRequest::request().setNetworkStatus(false);
    typeInto(*login->phoneTF(), "13800000001");
    typeInto(*login->passwordTF(), "right-secret");
    ASSERT_TRUE(kit::Touch::tap(*login->loginBT()));
    // Offline there is neither a reply nor an alert, so the test waits for idle rather than using
    // loggedInOrRefused.
    ASSERT_TRUE(waitForIdle());
    EXPECT_FALSE(loggedIn()) << "an earlier login's answer was replayed without the server";
    auto hud = kelvora::ZTNetRequest::request().hud();
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->labelText(), "请连接网络");
}

TEST_F(LoginViewControllerTest, RefusalsShowTheirMessageAndStoreNothing) {
    struct Case {
        const char* phone;
        const char* password;
        const char* message;
    };
    const Case cases[] = {
        {"", "right-secret", "请输入手机号码"},
        {"13800000001", "", "请输入密码"},
        {"13800000001", "wrong-secret", "手机号或密码错误"},
        {" ", " ", "手机号或密码错误"},  // blanks go out as typed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Both fields are cleared because the previous case's text would otherwise remain.
        login->phoneTF()->setText("");
        login->passwordTF()->setText("");
        logInWith(c.phone, c.password);
        EXPECT_EQ(alertMessage(), c.message);
        // The alert is dismissed by its confirm button so the next case reads its own alert.
        kit::AlertAnswer::byTitle("确定");
        EXPECT_FALSE(loggedIn());
        // A refusal leaves the login screen presented.
        EXPECT_NE(window->rootViewController()->presentedViewController(), nullptr);
    }
}

TEST_F(LoginViewControllerTest, ClosingLeavesTheStateAsItWas) {
    auto& defaults = kit::UserDefaults::standard();
    // These values are set beforehand so the test can show that closing writes neither of them.
    defaults.setObject("LoginFlag", "NO");
    defaults.setObject("RCToken", "earlier-chat-token");
    ASSERT_TRUE(kit::Touch::tapText(*window, "关闭"));
    advance(1);
    EXPECT_EQ(window->rootViewController()->presentedViewController(), nullptr);
    EXPECT_EQ(defaults.stringForKey("LoginFlag"), "NO");
    EXPECT_EQ(defaults.stringForKey("RCToken"), "earlier-chat-token");
}

TEST_F(LoginViewControllerTest, SocialLoginWithTheServicesTokenUploadsTheIcon) {
    auto social = kit::Services::local<kit::LocalSocialService>(kit::Services::social());
    ASSERT_NE(social, nullptr);
    social->configureQQ("2316958403", "key", "http://share.example/social");
    social->setPlatformUser(kit::SocialPlatform::QQ,
                            {"企鹅用户", "qq-user-1", "", server.baseAddress() + "images/icon_80x80.png"});
    ASSERT_TRUE(kit::Touch::tapText(*window, "QQ"));
    advance(1);
    ASSERT_TRUE(kit::AlertAnswer::byTitle("授权"));
    ASSERT_TRUE(answered([&] { return loggedIn(); }));
    kit::Value user = kit::UserDefaults::standard().objectForKey("User_Info");
    EXPECT_EQ(user["member_name"].stringValue(), "企鹅用户");
    EXPECT_EQ(user["isbind"].stringValue(), "0");
    EXPECT_NE(user["member_avatar"].stringValue().find("/images/avatars/"), std::string::npos);
    EXPECT_EQ(window->rootViewController()->presentedViewController(), nullptr);
    // No log line may contain the platform's access token.
    for (const std::string& line : logLines()) EXPECT_EQ(line.find(social->account(kit::SocialPlatform::QQ)->accessToken), std::string::npos);
}

TEST_F(LoginViewControllerTest, ForgedSocialTokenLogsNobodyIn) {
    // The app now signs social tokens with a secret the server does not share, so the server must
    // reject the login.
    kit::Config::shared().set("social.token.secret", "not-the-servers");
    auto social = kit::Services::local<kit::LocalSocialService>(kit::Services::social());
    social->configureSina("7261935018", "secret", "http://sns.example/callback");
    ASSERT_TRUE(kit::Touch::tapText(*window, "微博"));
    advance(1);
    ASSERT_TRUE(kit::AlertAnswer::byTitle("授权"));
    ASSERT_TRUE(answered([&] { return !lastAlert().isNil(); }));
    EXPECT_EQ(alertMessage(), "第三方登录验证失败，请重新授权");
    EXPECT_FALSE(loggedIn());
    // The launch token stays unbound to any user after the rejected login.
    EXPECT_FALSE(server.tokens().userFor(token));
}

TEST_F(LoginViewControllerTest, LookButtonShowsThePassword) {
    EXPECT_TRUE(login->passwordTF()->isSecureTextEntry());
    // Each tap on the look button toggles secure entry, and its title changes between showing and
    // hiding.
    ASSERT_TRUE(kit::Touch::tapText(*window, "显示"));
    EXPECT_FALSE(login->passwordTF()->isSecureTextEntry());
    ASSERT_TRUE(kit::Touch::tapText(*window, "隐藏"));
    EXPECT_TRUE(login->passwordTF()->isSecureTextEntry());
}
