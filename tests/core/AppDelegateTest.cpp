// Start-up: the launch configures the outside services in order with the keys of the settings,
// registers for pushes by the system version, connects the chat client for a logged-in user (and
// again after each login), routes return URLs from other applications, turns WeChat payment
// responses into ORDER_PAY_NOTIFICATION, and never writes the chat key or token to the log.
// Also the storyboard "Main" that the process starts from.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MainStoryboard.h"
#include "core/AppDelegate.h"
#include "core/Notifications.h"
#include "kit/foundation/Config.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/ManualClockScope.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/Paths.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/services/LocalChatService.h"
#include "kit/services/ReturnUrl.h"
#include "kit/services/ServiceLog.h"
#include "kit/services/Services.h"
#include "kit/ui/Appearance.h"
#include "kit/ui/Application.h"
#include "kit/ui/Device.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/TabBarController.h"
#include "kit/ui/Touch.h"
#include "kit/ui/Window.h"
#include "tests/support/TempHome.h"

using namespace kelvora;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// These values go into the configuration and are compared against the service log and the written
// log.
constexpr const char* kServicesKey = "0f1e2d3c4b5a69788796a5b4";
constexpr const char* kChatKey = "q4zt7wmk2xbvn";
constexpr const char* kChatToken = "rc-token-5e8d21aa";
constexpr const char* kQQAppId = "1203948576";
constexpr const char* kWechatAppId = "wx0a1b2c3d4e5f6071";

// SetUp and TearDown reset every shared singleton, so no test sees another's services, observers
// or appearance. The configuration is filled with fixed keys, and log lines are captured in
// logLines.
class AppDelegateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // home is constructed before SetUp runs, so the defaults reload from that home.
        kit::UserDefaults::standard().reload();
        kit::Services::reset();
        kit::Application::shared().reset();
        kit::NotificationCenter::defaultCenter().reset();
        kit::Device::current().reset();
        kit::Appearance::shared().reset();
        kit::Config& config = kit::Config::shared();
        config.clear();
        config.set("services.appkey", kServicesKey);
        config.set("chat.appkey", kChatKey);
        config.set("qq.appid", kQQAppId);
        config.set("qq.appkey", "Qk1Qk2Qk3Qk4Qk5Q");
        config.set("wechat.appid", kWechatAppId);
        config.set("wechat.appsecret", "00112233445566778899aabbccddeeff");
        config.set("sina.appkey", "5550001112");
        config.set("sina.appsecret", "ffeeddccbbaa99887766554433221100");
        config.set("share.redirect", "http://share.test/social");
        config.set("sina.redirect", "http://sns.test/sina2/callback");
        config.set("analytics.channel", "AppStore");
        // The sink captures this, so TearDown must clear it before the fixture goes away.
        kit::Log::setSink([this](const std::string& line) { logLines.push_back(line); });
    }

    void TearDown() override {
        kit::Log::setSink(nullptr);
        kit::Application::shared().reset();
        kit::Services::reset();
        kit::NotificationCenter::defaultCenter().reset();
        kit::Device::current().reset();
        kit::Appearance::shared().reset();
        // The standard configuration layers come back for tests outside this fixture.
        kit::Config::shared().loadStandardLayers();
    }

    void storeLogin(const std::string& flag, const std::string& token) {
        kit::UserDefaults& defaults = kit::UserDefaults::standard();
        // An empty argument stores a nil value, the form the tests use for an absent key.
        defaults.setObject("LoginFlag", flag.empty() ? kit::Value() : kit::Value(flag));
        defaults.setObject("RCToken", token.empty() ? kit::Value() : kit::Value(token));
    }

    // Launches the application with the process's delegate, as main does.
    std::shared_ptr<AppDelegate> launch(const kit::Value& options = kit::Value::dictionary()) {
        kit::Application::shared().setDelegate(makeApplicationDelegate());
        EXPECT_TRUE(kit::Application::shared().launch(options));
        auto delegate = AppDelegate::shared();
        EXPECT_NE(delegate, nullptr);
        // The service log is cleared, so callers see only calls made after the launch.
        kit::ServiceLog::shared().clear();
        return delegate;
    }

    // Starts recording the objects of ORDER_PAY_NOTIFICATION into payPosts.
    void observePayResults() {
        // The lambda holds its own copy of the shared pointer, and the same pointer is the key the
        // observer is registered under.
        auto posts = payPosts;
        kit::NotificationCenter::defaultCenter().addObserver(
            posts, ORDER_PAY_NOTIFICATION,
            [posts](const kit::Notification& notification) { posts->push_back(notification.object); });
    }

    std::string allLog() const {
        std::string text;
        for (const std::string& line : logLines) text += line + "\n";
        return text;
    }

    TempHome home;
    kit::ManualClockScope clock;
    std::vector<std::string> logLines;
    std::shared_ptr<std::vector<kit::Value>> payPosts = std::make_shared<std::vector<kit::Value>>();
};

TEST_F(AppDelegateTest, LaunchConfiguresTheServicesInOrderWithTheSettings) {
    // The 4.7-inch screen gives a ratio of 0.5, so its width is 375 points against 750.
    kit::Device::current().setScreenSize(kit::Device::screen47Inch);
    // Version 9.3 is at least 8, so registration takes the settings form.
    kit::Device::current().setSystemVersion("9.3");
    storeLogin("YES", kChatToken);
    kit::Value options = kit::Value::dictionary({{"remoteNotification", kit::Value::dictionary({{"aps", "x"}})}});
    kit::Application::shared().setDelegate(makeApplicationDelegate());
    ASSERT_TRUE(kit::Application::shared().launch(options));

    kit::ServiceLog& log = kit::ServiceLog::shared();
    // All thirteen calls must appear in exactly this order.
    EXPECT_THAT(log.keys(), ElementsAre("push.start", "push.registerForRemoteNotification", "push.setLogEnabled",
                                        "analytics.setLogEnabled", "social.setAppKey", "social.setCompletionToastHidden",
                                        "analytics.start", "social.configureQQ", "social.configureWechat",
                                        "social.configureSina", "chat.init", "chat.connect", "video.start"))
        << log.describe();
    // The launch options reach the push client unchanged.
    EXPECT_EQ(log.last("push.start")->arguments,
              kit::Value::dictionary({{"appKey", kServicesKey}, {"launchOptions", options}}));
    EXPECT_EQ(log.last("push.setLogEnabled")->argument("enabled"), kit::Value(true));
    EXPECT_EQ(log.last("social.setAppKey")->argument("appKey"), kit::Value(kServicesKey));
    EXPECT_EQ(log.last("social.setCompletionToastHidden")->arguments,
              kit::Value::dictionary({{"hidden", true}, {"position", 1000001}}));
    EXPECT_EQ(log.last("analytics.start")->arguments,
              kit::Value::dictionary({{"appKey", kServicesKey}, {"reportPolicy", 1}, {"channel", "AppStore"}}));
    EXPECT_EQ(log.last("social.configureQQ")->arguments,
              kit::Value::dictionary({{"appId", kQQAppId}, {"appKey", "Qk1Qk2Qk3Qk4Qk5Q"}, {"url", "http://share.test/social"}}));
    EXPECT_EQ(log.last("social.configureWechat")->arguments,
              kit::Value::dictionary({{"appId", kWechatAppId},
                                      {"appSecret", "00112233445566778899aabbccddeeff"},
                                      {"url", "http://share.test/social"}}));
    EXPECT_EQ(log.last("social.configureSina")->arguments,
              kit::Value::dictionary({{"appKey", "5550001112"},
                                      {"appSecret", "ffeeddccbbaa99887766554433221100"},
                                      {"redirectUrl", "http://sns.test/sina2/callback"}}));
    EXPECT_EQ(log.last("chat.init")->argument("appKey"), kit::Value(kChatKey));
    EXPECT_EQ(log.last("chat.connect")->argument("token"), kit::Value(kChatToken));

    auto delegate = AppDelegate::shared();
    ASSERT_NE(delegate, nullptr);
    EXPECT_DOUBLE_EQ(delegate->ratio(), 0.5);
    EXPECT_DOUBLE_EQ(kelvora::ratio(), 0.5);
    EXPECT_TRUE(kit::Services::videoCloud()->isStarted());
    // The launch leaves exactly one observer of the token notification.
    EXPECT_EQ(kit::NotificationCenter::defaultCenter().observerCount(kRCTokenNotification), 1);
    EXPECT_EQ(AppDelegate::getLogFilePath(), kit::Paths::documents() + "/dr.log");
}

TEST_F(AppDelegateTest, RatioIsTheApplicationFrameWidthOver750) {
    kit::Device::current().setScreenSize(kit::Device::screen4Inch);
    // Before any launch, the ratio is computed from the current screen: 320 / 750 ≈ 0.42667.
    EXPECT_NEAR(kelvora::ratio(), 320.0 / 750, 1e-12) << "before a launch the screen decides";
    auto delegate = launch();
    EXPECT_NEAR(delegate->ratio(), 0.42667, 1e-5);
    kit::Device::current().setScreenSize(kit::Device::screen55Inch);
    // After the launch the ratio stays fixed, even when the screen changes to 5.5 inches.
    EXPECT_NEAR(kelvora::ratio(), 320.0 / 750, 1e-12) << "fixed once at launch";
}

TEST_F(AppDelegateTest, PushRegistrationFollowsTheSystemVersionNumerically) {
    struct Case {
        const char* version;
        bool withSettings;
    };
    // Versions compare numerically: "7" and "7.1.2" are below 8, while "8" and "10.0" are not. A
    // text comparison would put "10.0" before "8".
    const Case cases[] = {{"7.1", false}, {"7.1.2", false}, {"7", false}, {"8.0", true},
                          {"8", true},    {"8.0.1", true},  {"10.0", true}, {"10.3.1", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        kit::Services::reset();
        kit::Application::shared().reset();
        kit::Device::current().setSystemVersion(c.version);
        auto delegate = std::make_shared<AppDelegate>();
        // Only the push setup runs here, with no full launch, so the log holds just the three push
        // calls.
        delegate->setupPushService(kit::Value::dictionary());

        kit::ServiceLog& log = kit::ServiceLog::shared();
        const auto& registrations = kit::Application::shared().remoteNotificationRegistrations();
        ASSERT_FALSE(registrations.empty());
        if (!c.withSettings) {
            EXPECT_THAT(log.keys(), ElementsAre("push.start", "push.registerForRemoteNotificationTypes", "push.setLogEnabled"));
            // Both paths register the same type mask, 7.
            EXPECT_EQ(log.last("push.registerForRemoteNotificationTypes")->argument("types"), kit::Value(7));
            continue;
        }
        EXPECT_THAT(log.keys(), ElementsAre("push.start", "push.registerForRemoteNotification", "push.setLogEnabled"));
        kit::Value settings = log.last("push.registerForRemoteNotification")->arguments;
        EXPECT_EQ(settings["types"], kit::Value(7));
        // The settings form carries one category with an accept action and a reject action.
        ASSERT_EQ(settings["categories"].count(), 1u);
        kit::Value category = settings["categories"][0];
        EXPECT_EQ(category["identifier"], kit::Value("category1"));
        ASSERT_EQ(category["actions"].count(), 2u);
        kit::Value accept = category["actions"][0];
        kit::Value reject = category["actions"][1];
        EXPECT_EQ(accept["identifier"], kit::Value("action1_identifier"));
        EXPECT_EQ(accept["title"], kit::Value("Accept"));
        EXPECT_EQ(accept["activation"], kit::Value("foreground"));
        EXPECT_EQ(reject["identifier"], kit::Value("action2_identifier"));
        EXPECT_EQ(reject["title"], kit::Value("Reject"));
        EXPECT_EQ(reject["activation"], kit::Value("background"));
        EXPECT_EQ(reject["authenticationRequired"], kit::Value(true));
        EXPECT_EQ(reject["destructive"], kit::Value(true));
    }
}

TEST_F(AppDelegateTest, ChatConnectsOnlyForALoggedInUser) {
    struct Case {
        const char* loginFlag;  // "" : absent
        bool connects;
    };
    // Only the exact "YES" connects; "yes" in lower case does not.
    const Case cases[] = {{"", false}, {"NO", false}, {"yes", false}, {"YES", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("LoginFlag '") + c.loginFlag + "'");
        kit::Services::reset();
        kit::NotificationCenter::defaultCenter().reset();
        storeLogin(c.loginFlag, kChatToken);
        kit::Application::shared().setDelegate(makeApplicationDelegate());
        kit::Application::shared().launch();
        // A tenth of a second lets the chat connect complete on the manual clock.
        clock.advance(0.1);

        kit::ServiceLog& log = kit::ServiceLog::shared();
        // The client is initialised on every launch but connected only for a logged-in user.
        EXPECT_EQ(log.count("chat.init"), 1u);
        EXPECT_EQ(log.count("chat.connect"), c.connects ? 1u : 0u);
        EXPECT_EQ(kit::Services::chat()->isConnected(), c.connects);
        if (c.connects) {
            EXPECT_EQ(kit::Services::chat()->currentUserId(), kit::LocalChatService::userIdForToken(kChatToken));
            // The user id may appear in the log; the token may not, as the last test shows.
            EXPECT_THAT(allLog(), HasSubstr(kit::LocalChatService::userIdForToken(kChatToken)));
        }
    }
}

TEST_F(AppDelegateTest, ALoginNotificationInitialisesAndConnectsTheChatClientAgain) {
    // The launch starts logged out with no token, so the first connect can only come from the
    // notification.
    storeLogin("NO", "");
    launch();
    ASSERT_FALSE(kit::Services::chat()->isConnected());

    storeLogin("YES", kChatToken);
    // The notification rereads the stored flag and token and runs init and connect again.
    kit::NotificationCenter::defaultCenter().post(kRCTokenNotification);
    clock.advance(0.1);
    kit::ServiceLog& log = kit::ServiceLog::shared();
    // keysOf keeps only chat calls; the launch's init was cleared away by launch().
    EXPECT_THAT(log.keysOf("chat"), ElementsAre("chat.init", "chat.connect"));
    EXPECT_EQ(log.last("chat.init")->argument("appKey"), kit::Value(kChatKey));
    EXPECT_EQ(log.last("chat.connect")->argument("token"), kit::Value(kChatToken));
    EXPECT_TRUE(kit::Services::chat()->isConnected());

    // Each login runs it in full again, with the token stored last.
    storeLogin("YES", "rc-token-second");
    kit::NotificationCenter::defaultCenter().post(kRCTokenNotification);
    clock.advance(0.1);
    // Each login appends another init and connect pair, using the token stored last.
    EXPECT_THAT(log.keysOf("chat"), ElementsAre("chat.init", "chat.connect", "chat.init", "chat.connect"));
    EXPECT_EQ(log.last("chat.connect")->argument("token"), kit::Value("rc-token-second"));

    // A rejected token is only logged, nothing else happens.
    storeLogin("YES", kit::LocalChatService::RejectedToken);
    kit::NotificationCenter::defaultCenter().post(kRCTokenNotification);
    clock.advance(0.1);
    EXPECT_FALSE(kit::Services::chat()->isConnected());
}

TEST_F(AppDelegateTest, LaunchingTwiceObservesLoginsOnce) {
    auto delegate = launch();
    // A second didFinishLaunching must not add a second observer, so one post still gives a single
    // init.
    delegate->didFinishLaunching(kit::Application::shared(), kit::Value::dictionary());
    EXPECT_EQ(kit::NotificationCenter::defaultCenter().observerCount(kRCTokenNotification), 1);
    kit::ServiceLog::shared().clear();
    kit::NotificationCenter::defaultCenter().post(kRCTokenNotification);
    EXPECT_EQ(kit::ServiceLog::shared().count("chat.init"), 1u);
}

TEST_F(AppDelegateTest, ReturnUrlsGoToSocialThenWechatForPayThenAlipay) {
    launch();
    std::string qqShare = kit::ReturnUrl::make("tencent" + std::string(kQQAppId), "share",
                                               kit::Value::dictionary({{"platform", "qq"}, {"code", 200}, {"state", 1}}));
    std::string qqSharePay = kit::ReturnUrl::make(
        "tencent" + std::string(kQQAppId), "share",
        kit::Value::dictionary({{"platform", "qq"}, {"code", 200}, {"state", 1}, {"type", "pay"}}));
    std::string wechatPay =
        kit::ReturnUrl::make(kWechatAppId, "pay", kit::Value::dictionary({{"ret", 0}, {"returnKey", "prepay-1"}}));
    std::string alipay = kit::ReturnUrl::make(
        "zephrin", "safepay", kit::Value::dictionary({{"resultStatus", "9000"}, {"memo", ""}, {"result", "ok"}}));
    struct Case {
        std::string url;
        bool reachesWechat;
        bool reachesAlipay;
    };
    const Case cases[] = {
        {qqShare, false, false},             // handled by the social service, no "pay"
        {qqSharePay, true, true},            // handled socially, but WeChat's "no" counts
        {wechatPay, true, false},            // WeChat's payment return
        {alipay, true, true},                // Alipay's result: nobody before it takes it
        {"nobody://knows/this", false, true},  // taken by no one, answered YES all the same
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        kit::ServiceLog::shared().clear();
        // Every URL is answered true, and the social service always sees it first, exactly once.
        EXPECT_TRUE(kit::Application::shared().handleOpenURL(c.url, "com.example.source"));
        kit::ServiceLog& log = kit::ServiceLog::shared();
        EXPECT_EQ(log.count("social.handleOpenURL"), 1u);
        EXPECT_EQ(log.count("wechat.handleOpenURL"), c.reachesWechat ? 1u : 0u);
        EXPECT_EQ(log.count("alipay.processOrderWithPaymentResult"), c.reachesAlipay ? 1u : 0u);
        EXPECT_EQ(log.keys().front(), "social.handleOpenURL");
    }
    // Alipay's standby callback logs the result it was given.
    EXPECT_THAT(allLog(), HasSubstr("result = "));
    // The Alipay case's status value appears in the logged result.
    EXPECT_THAT(allLog(), HasSubstr("9000"));
}

TEST_F(AppDelegateTest, TheOptionsFormOfAReturnIsRoutedTheSameWay) {
    auto delegate = launch();
    std::string wechatFail =
        kit::ReturnUrl::make(kWechatAppId, "pay", kit::Value::dictionary({{"ret", -2}, {"returnKey", "prepay-2"}}));
    observePayResults();
    // The options form reads the source application from the dictionary and routes it the same way
    // as handleOpenURL.
    EXPECT_TRUE(delegate->openURLWithOptions(kit::Application::shared(), wechatFail,
                                             kit::Value::dictionary({{"sourceApplication", "com.tencent.xin"}})));
    // A WeChat return of -2 posts a failure, does not go on to Alipay, and writes "url1" to the
    // log.
    EXPECT_THAT(*payPosts, ElementsAre(kit::Value("WXfail")));
    EXPECT_EQ(kit::ServiceLog::shared().count("alipay.processOrderWithPaymentResult"), 0u);
    EXPECT_THAT(logLines, ::testing::Contains("url1"));
}

TEST_F(AppDelegateTest, WechatPaymentResponsesPostThePayResult) {
    auto delegate = launch();
    observePayResults();
    struct Case {
        int errCode;
        const char* posted;
    };
    // Only code 0 posts success; any other code, negative or positive, posts failure.
    const Case cases[] = {{0, "WXSuccess"}, {-1, "WXfail"}, {-2, "WXfail"}, {5, "WXfail"}};
    std::vector<kit::Value> expected;
    for (const Case& c : cases) {
        kit::WechatPayResp response;
        response.errCode = c.errCode;
        delegate->onResp(response);
        expected.push_back(c.posted);
    }
    kit::WechatBaseResp other;  // not a payment: ignored
    delegate->onResp(other);
    EXPECT_EQ(*payPosts, expected);

    // Through a real return from WeChat.
    std::string paid = kit::ReturnUrl::make(kWechatAppId, "pay", kit::Value::dictionary({{"ret", 0}}));
    kit::Application::shared().handleOpenURL(paid, "com.tencent.xin");
    EXPECT_EQ(payPosts->back(), kit::Value("WXSuccess"));
    EXPECT_EQ(payPosts->size(), expected.size() + 1);
}

TEST_F(AppDelegateTest, PushPlumbingHandsTokensAndNotificationsToThePushClient) {
    launch();
    kit::Application& app = kit::Application::shared();
    // The token bytes are logged as lower-case hex, "abcd017f".
    kit::Bytes token = {0xab, 0xcd, 0x01, 0x7f};
    app.deliverDeviceToken(token);
    app.deliverRegistrationFailure("no network");
    kit::Value payload = kit::Value::dictionary({{"aps", kit::Value::dictionary({{"alert", "发货了"}})}, {"oid", "12"}});
    app.deliverRemoteNotification(payload);

    kit::ServiceLog& log = kit::ServiceLog::shared();
    // The registration failure is only logged and makes no call on the push client.
    EXPECT_THAT(log.keys(), ElementsAre("push.registerDeviceToken", "push.didReceiveRemoteNotification"));
    EXPECT_EQ(log.last("push.registerDeviceToken")->argument("deviceToken"), kit::Value(token));
    EXPECT_EQ(log.last("push.didReceiveRemoteNotification")->argument("payload"), payload);
    EXPECT_THAT(allLog(), HasSubstr("abcd017f"));
    EXPECT_THAT(logLines, ::testing::Contains("注册推送失败，具体错误：no network"));
}

TEST_F(AppDelegateTest, TheLogNeverHoldsTheChatKeyOrToken) {
    storeLogin("YES", kChatToken);
    launch();
    kit::NotificationCenter::defaultCenter().post(kRCTokenNotification);
    // An OAuth return carrying a token is also routed here, so its token must stay out of the log.
    kit::Application::shared().handleOpenURL(
        kit::ReturnUrl::make("tencent" + std::string(kQQAppId), "oauth",
                             kit::Value::dictionary({{"platform", "qq"}, {"access_token", "oauth-secret-77"}})));
    clock.advance(0.1);
    ASSERT_TRUE(kit::Services::chat()->isConnected());
    ASSERT_FALSE(logLines.empty());
    std::string log = allLog();
    EXPECT_THAT(log, Not(HasSubstr(kChatToken)));
    EXPECT_THAT(log, Not(HasSubstr(kChatKey)));
    EXPECT_THAT(log, Not(HasSubstr("oauth-secret-77")));
    // None of the four values may appear in the log, even after a launch, a login post and a
    // social return.
    EXPECT_THAT(log, Not(HasSubstr(kServicesKey)));
}

TEST_F(AppDelegateTest, ThemeSetsTheBarLook) {
    launch();
    const kit::Appearance& look = kit::Appearance::shared();
    kit::Color grey = kit::Color::fromWhite(0.4);
    ASSERT_TRUE(look.navigationBar.titleText.font.has_value());
    EXPECT_EQ(look.navigationBar.titleText.font->pointSize(), 17);
    EXPECT_EQ(look.navigationBar.titleText.color, grey);
    ASSERT_TRUE(look.barButtonItem.normalTitle.font.has_value());
    EXPECT_EQ(look.barButtonItem.normalTitle.font->pointSize(), 14);
    // Bar buttons use the title's font face at 14 points instead of 17.
    EXPECT_EQ(look.barButtonItem.normalTitle.font->name(), look.navigationBar.titleText.font->name());
    EXPECT_EQ(look.barButtonItem.normalTitle.color, grey);
    EXPECT_EQ(look.navigationBar.tintColor, grey);
    // The back button title is offset far into negative space on both axes.
    EXPECT_LT(look.barButtonItem.backButtonTitleOffset.x, -1e18);
    EXPECT_LT(look.barButtonItem.backButtonTitleOffset.y, -1e18);
}

// The storyboard "Main" ------------------------------------------------------------------------

class MainStoryboardTest : public ::testing::Test {
protected:
    // Storyboards are removed before and after each test, so no registrations leak between them.
    void SetUp() override { kit::Storyboard::removeAll(); }
    void TearDown() override { kit::Storyboard::removeAll(); }

    kit::ManualClockScope clock;
};

// Returns the storyboard identifier of the tab's top controller, or a phrase naming why there is
// none.
std::string rootSceneOf(const kit::ViewController::Ptr& tab) {
    auto stack = std::dynamic_pointer_cast<kit::NavigationController>(tab);
    if (!stack) return "not a navigation stack";
    return stack->topViewController() ? stack->topViewController()->storyboardIdentifier() : "an empty stack";
}

TEST_F(MainStoryboardTest, TheInitialSceneIsTheTabShellWithFiveStacks) {
    registerMainStoryboard();
    // Registering twice must still build the same shell.
    registerMainStoryboard();
    auto shell = std::dynamic_pointer_cast<kit::TabBarController>(kit::Storyboard::main()->instantiateInitial());
    ASSERT_NE(shell, nullptr);
    const auto& tabs = shell->viewControllers();
    ASSERT_EQ(tabs.size(), 5u);
    std::vector<std::string> titles;
    std::vector<std::string> roots;
    for (const auto& tab : tabs) {
        titles.push_back(tab->tabBarItem().title());
        roots.push_back(rootSceneOf(tab));
    }
    EXPECT_THAT(titles, ElementsAre("首页", "全球购", "分类", "购物车", "我的"));
    EXPECT_THAT(roots, ElementsAre("MainViewController", "TabHomeViewController", "ClassViewController",
                                   "ShoppingCartViewController", "MyViewController"));
    // The shell starts on the first tab.
    EXPECT_EQ(shell->selectedIndex(), 0);
}

TEST_F(MainStoryboardTest, ASceneTheStoryboardDoesNotKnowIsNotMade) {
    registerMainStoryboard();
    auto board = kit::Storyboard::main();
    EXPECT_FALSE(board->hasScene("LaterViewController"));
    // An unknown scene yields nullptr instead of a controller.
    EXPECT_EQ(board->instantiate("LaterViewController"), nullptr);
    auto goods = board->instantiate("GoodsDetailViewController");  // the web page's in-app links open it
    ASSERT_NE(goods, nullptr);
    EXPECT_EQ(goods->typeName(), "GoodsDetailViewController");
}

TEST_F(MainStoryboardTest, TheLoginSceneClosesItself) {
    registerMainStoryboard();
    auto window = kit::make<kit::Window>(kit::Rect{0, 0, 320, 568});
    auto root = kit::Storyboard::main()->instantiateInitial();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    root->dismissViewController(false);  // the start screen the home container put up
    auto login = kit::Storyboard::main()->instantiateAs<kit::NavigationController>("UserVC");
    ASSERT_NE(login, nullptr);
    // The login stack is presented animated; one second on the clock lets the presentation finish.
    root->presentViewController(login, true);
    clock.advance(1);
    ASSERT_EQ(root->presentedViewController(), login);
    // Tapping the close title inside the login scene dismisses it with no help from the root.
    EXPECT_TRUE(kit::Touch::tapText(*window, "关闭"));
    clock.advance(1);
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

}  // namespace
