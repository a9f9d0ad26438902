/*
 * Sets up the app's services at launch and routes what the system hands back to it.
 * didFinishLaunching stores the layout ratio, then configures push, analytics and sharing, the
 * chat client, bar appearance and the video service. Last, it subscribes to the chat-token
 * notification so that a new token sets up the chat client again. Keys come from the configuration
 * through setting, which logs only the name of an empty key. Return URLs from other apps go
 * through routeReturnURL, and WeChat pay responses are posted on through PayResult.
 */
#include "core/AppDelegate.h"

#include <cctype>
#include <cstdio>
#include <limits>
#include <string_view>
#include <vector>

#include "core/Notifications.h"
#include "core/Palette.h"
#include "core/PayResult.h"
#include "core/Utility.h"
#include "kit/foundation/Config.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/Paths.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/services/NotificationSettings.h"
#include "kit/services/Services.h"
#include "kit/ui/Appearance.h"
#include "kit/ui/Application.h"
#include "kit/ui/Device.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Window.h"

namespace kelvora {
namespace {

constexpr int kAlertBadgeSound = kit::NotificationTypeAlert | kit::NotificationTypeBadge | kit::NotificationTypeSound;
// Where the share service's completion toast goes: off, in effect.
constexpr int kHiddenToastPosition = 1000001;
constexpr int kAnalyticsReportPolicy = 1;

// A setting of kelvora.conf; an empty one is named in the log (never a value).
std::string setting(std::string_view key) {
    std::string value = kit::Config::shared().get(key);
    if (value.empty()) kit::Log::print("setting ", key, " is empty");
    return value;
}

// The leading number of a version component ("3b" reads 3, "" and "x" read 0).
long versionComponent(std::string_view text) {
    // Digits are read until the first non-digit; reading stops once past a million, so a long run
    // of digits cannot overflow.
    long number = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) break;
        number = number * 10 + (c - '0');
        if (number > 1'000'000) break;
    }
    return number;
}

std::vector<long> versionComponents(std::string_view version) {
    std::vector<long> components;
    std::size_t at = 0;
    // The test uses <= so that a trailing dot or an empty text still yields a last component: "8."
    // gives [8, 0] and "" gives [0].
    while (at <= version.size()) {
        std::size_t dot = version.find('.', at);
        if (dot == std::string_view::npos) dot = version.size();
        components.push_back(versionComponent(version.substr(at, dot - at)));
        at = dot + 1;
    }
    return components;
}

// Compares version texts component by component, as numbers ("10.0" is above "8.0"); missing
// components count as 0. Negative, zero or positive.
int compareVersions(std::string_view left, std::string_view right) {
    std::vector<long> a = versionComponents(left);
    std::vector<long> b = versionComponents(right);
    // Example: "7.1.2" against "8.0" compares 7 with 8 at the first step and returns −1; "8.0"
    // against "8" pads the right side with 0 and returns 0.
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        long x = i < a.size() ? a[i] : 0;
        long y = i < b.size() ? b[i] : 0;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

kit::NotificationSettings acceptRejectSettings() {
    kit::NotificationAction accept{"action1_identifier", "Accept", true, false, false};
    kit::NotificationAction reject{"action2_identifier", "Reject", false, true, true};
    // Both actions go under the one category "category1", registered with alert, badge and sound.
    return kit::NotificationSettings{kAlertBadgeSound, {kit::NotificationCategory{"category1", {accept, reject}}}};
}

std::string hexText(const kit::Bytes& bytes) {
    std::string text;
    char pair[3];
    for (std::uint8_t byte : bytes) {
        // Each byte becomes two lowercase hex digits, so bytes 0x0a and 0xff give "0aff"; the
        // three-char buffer holds the two digits and the terminator.
        std::snprintf(pair, sizeof pair, "%02x", byte);
        text += pair;
    }
    return text;
}

// A return URL without its query and fragment: those carry payment results and access tokens.
std::string withoutQuery(const std::string& url) {
    // Everything from the first ? or # is replaced by "?…", a fragment included; a URL with
    // neither is logged whole.
    std::size_t cut = url.find_first_of("?#");
    return cut == std::string::npos ? url : url.substr(0, cut) + "?…";
}

}  // namespace

std::shared_ptr<AppDelegate> AppDelegate::shared() { return kit::Application::shared().delegateAs<AppDelegate>(); }

double ratio() {
    // Before launch stores the ratio, or when this delegate is absent, the ratio is worked out
    // from the screen width the same way didFinishLaunching does.
    if (auto delegate = AppDelegate::shared(); delegate && delegate->ratio() > 0) return delegate->ratio();
    return kit::Screen::main().applicationFrame().width() / AppDelegate::designWidth;
}

bool AppDelegate::didFinishLaunching(kit::Application&, const kit::Value& launchOptions) {
    // Stored first, so that ratio() returns it from here on.
    _ratio = kit::Screen::main().applicationFrame().width() / designWidth;
    setupPushService(launchOptions);
    analyticsAndShareConfiguration(launchOptions);
    rc_imConfiguration();
    themeConfiguration();
    kit::Services::videoCloud()->start();
    observeLogins();
    return true;
}

void AppDelegate::setupPushService(const kit::Value& launchOptions) {
    auto push = kit::Services::push();
    push->start(setting("services.appkey"), launchOptions);
    // Systems below 8.0 register plain notification types; 8.0 and later register settings with
    // the accept/reject category.
    if (compareVersions(kit::Device::current().systemVersion(), "8.0") < 0) {
        push->registerForRemoteNotificationTypes(kAlertBadgeSound);
    } else {
        push->registerForRemoteNotification(acceptRejectSettings());
    }
    push->setLogEnabled(true);
}

void AppDelegate::analyticsAndShareConfiguration(const kit::Value&) {
    auto analytics = kit::Services::analytics();
    auto social = kit::Services::social();
    std::string servicesKey = setting("services.appkey");
    analytics->setLogEnabled(true);
    social->setAppKey(servicesKey);
    social->setCompletionToastHidden(true, kHiddenToastPosition);
    // The channel falls back to "AppStore" when the configuration has none; the one services key
    // serves push, analytics and sharing.
    analytics->start(servicesKey, kAnalyticsReportPolicy, kit::Config::shared().get("analytics.channel", "AppStore"));
    std::string shareRedirect = setting("share.redirect");
    // QQ and WeChat share one redirect; Sina has its own.
    social->configureQQ(setting("qq.appid"), setting("qq.appkey"), shareRedirect);
    social->configureWechat(setting("wechat.appid"), setting("wechat.appsecret"), shareRedirect);
    social->configureSina(setting("sina.appkey"), setting("sina.appsecret"), setting("sina.redirect"));
}

void AppDelegate::rc_imConfiguration() {
    kit::UserDefaults& defaults = kit::UserDefaults::standard();
    std::string token = defaults.stringForKey("RCToken");
    std::string appKey = setting("chat.appkey");
    // Neither the key nor the token is written out, only whether they are there.
    kit::Log::print("chat client: application key ", appKey.empty() ? "missing" : "set", ", chat token ",
                    token.empty() ? "missing" : "set");
    auto chat = kit::Services::chat();
    // The client is initialised on every call, but it connects only for a logged-in user, with the
    // token saved under RCToken.
    chat->init(appKey);
    if (!Utility::isLoggedIn()) return;
    chat->connect(
        token, [](const std::string& userId) { kit::Log::print("chat connected as ", userId); },
        [](long errorCode) { kit::Log::print("chat connection failed: ", errorCode); }, [] {});
}

void AppDelegate::themeConfiguration() {
    kit::Appearance& look = kit::Appearance::shared();
    kit::Color grey = Palette::grey04();  // grey 0.4
    look.navigationBar.titleText = kit::TextAttributes{Palette::font(17), grey};
    look.barButtonItem.normalTitle = kit::TextAttributes{Palette::font(14), grey};
    look.barButtonItem.backButtonBackgroundImage = kit::Image::named("item_back").stretchable(kit::EdgeInsets{0, 30, 0, 0});
    // So far off the screen that only the back image shows.
    double offscreen = static_cast<double>(std::numeric_limits<long long>::min());
    look.barButtonItem.backButtonTitleOffset = kit::Point{offscreen, offscreen};
    look.navigationBar.tintColor = grey;
}

void AppDelegate::observeLogins() {
    // weak_from_this yields nothing when the delegate is not held by a shared_ptr, and the
    // observer could then not be tied to it.
    auto self = weak_from_this().lock();
    if (!self) {
        kit::Log::write("AppDelegate is not owned by a shared_ptr; logins will not reconnect the chat client");
        return;
    }
    auto& center = kit::NotificationCenter::defaultCenter();
    // Removing first keeps repeated calls from registering the handler twice.
    center.removeObserver(this, kRCTokenNotification);
    std::weak_ptr<AppDelegate> weakSelf = self;
    center.addObserver(self, kRCTokenNotification, [weakSelf](const kit::Notification&) {
        // Each chat-token notification runs the chat set-up again, which connects with the token
        // saved at that time.
        if (auto delegate = weakSelf.lock()) delegate->rc_imConfiguration();
    });
}

bool AppDelegate::openURL(kit::Application&, const std::string& url, const std::string& sourceApplication,
                          const kit::Value& annotation) {
    kit::Log::write("url2");
    kit::Log::print("url = ", withoutQuery(url));
    kit::Log::print("sourceApplication = ", sourceApplication);
    kit::Log::print("annotation = ", annotation.description());
    return routeReturnURL(url);
}

bool AppDelegate::openURLWithOptions(kit::Application&, const std::string& url, const kit::Value& options) {
    kit::Log::write("url1");
    kit::Log::print("url = ", withoutQuery(url));
    kit::Log::print("options = ", options.description());
    return routeReturnURL(url);
}

// The social service first; a payment return goes to WeChat, whose answer counts; whatever is
// still not handled goes to Alipay. Every URL is answered YES.
bool AppDelegate::routeReturnURL(const std::string& url) {
    bool mentionsPay = url.find("pay") != std::string::npos;
    bool handled = kit::Services::social()->handleOpenURL(url, this);
    // For a URL containing "pay", the WeChat result replaces the social service's, so it alone
    // decides whether Alipay is tried.
    if (mentionsPay) handled = kit::Services::wechat()->handleOpenURL(url, this);
    if (!handled) {
        // The Alipay result is only logged here.
        kit::Services::alipay()->processOrderWithPaymentResult(
            url, [](const kit::Value& result) { kit::Log::print("result = ", result.description()); });
    }
    return true;
}

void AppDelegate::onResp(const kit::WechatBaseResp& response) {
    auto pay = dynamic_cast<const kit::WechatPayResp*>(&response);
    // Only pay responses are passed on; other WeChat responses are dropped.
    if (!pay) return;
    PayResult::postWechat(*pay);
}

void AppDelegate::didRegisterForRemoteNotifications(kit::Application&, const kit::Bytes& deviceToken) {
    kit::Log::print("device token ", hexText(deviceToken));
    kit::Services::push()->registerDeviceToken(deviceToken);
}

void AppDelegate::didFailToRegisterForRemoteNotifications(kit::Application&, const std::string& error) {
    kit::Log::print("注册推送失败，具体错误：", error);
}

void AppDelegate::didReceiveRemoteNotification(kit::Application&, const kit::Value& userInfo) {
    kit::Services::push()->didReceiveRemoteNotification(userInfo);
}

std::string AppDelegate::getLogFilePath() { return kit::Paths::documents() + "/dr.log"; }

}  // namespace kelvora
