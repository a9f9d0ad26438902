#pragma once
// AppDelegate: the application's start-up. At launch it fixes the layout scale, configures the
// outside services (push, analytics, social share and login, chat, video cloud) with the keys of
// the settings, sets the look of the bars and listens for logins to connect the chat client again.
// While the application runs it routes the URLs by which the payment and social applications
// return, turns a WeChat payment response into ORDER_PAY_NOTIFICATION and hands push tokens and
// notifications to the push client. The window and the first screen come from the storyboard.

#include <memory>
#include <string>

#include "kit/foundation/Value.h"
#include "kit/services/WechatMessages.h"
#include "kit/ui/ApplicationDelegate.h"

namespace kit {
class Window;
}

namespace kelvora {

class AppDelegate : public kit::ApplicationDelegate,
                    public kit::WechatApiDelegate,
                    public std::enable_shared_from_this<AppDelegate> {
public:
    // Design sizes are given on a canvas this many points wide.
    static constexpr double designWidth = 750;

    // The application's delegate when it is an AppDelegate, else null.
    static std::shared_ptr<AppDelegate> shared();

    bool didFinishLaunching(kit::Application& application, const kit::Value& launchOptions) override;
    // The older form of a return from another application (source application and annotation).
    bool openURL(kit::Application& application, const std::string& url, const std::string& sourceApplication,
                 const kit::Value& annotation) override;
    // The newer form (an options dictionary); routed the same way.
    bool openURLWithOptions(kit::Application& application, const std::string& url, const kit::Value& options);
    void onResp(const kit::WechatBaseResp& response) override;
    void didRegisterForRemoteNotifications(kit::Application& application, const kit::Bytes& deviceToken) override;
    void didFailToRegisterForRemoteNotifications(kit::Application& application, const std::string& error) override;
    void didReceiveRemoteNotification(kit::Application& application, const kit::Value& userInfo) override;

    // The launch steps, in their order.
    void setupPushService(const kit::Value& launchOptions);
    void analyticsAndShareConfiguration(const kit::Value& launchOptions);
    // Sets the chat client up with its key and connects it when a user is logged in; also what a
    // login's kRCTokenNotification runs.
    void rc_imConfiguration();
    void themeConfiguration();

    static std::string getLogFilePath();

    std::shared_ptr<kit::Window> window() const { return _window; }
    void setWindow(std::shared_ptr<kit::Window> window) { _window = std::move(window); }
    double ratio() const { return _ratio; }
    bool online() const { return _online; }
    void setOnline(bool online) { _online = online; }
    const kit::Value& pushInfoDic() const { return _pushInfoDic; }
    void setPushInfoDic(kit::Value info) { _pushInfoDic = std::move(info); }

private:
    bool routeReturnURL(const std::string& url);
    void observeLogins();

    std::shared_ptr<kit::Window> _window;
    double _ratio = 0;
    bool _online = false;
    kit::Value _pushInfoDic;
};

// The layout scale every screen multiplies its design sizes by: the launched delegate's, or,
// before a launch (screens made on their own), the main screen's application frame width / 750.
double ratio();

}  // namespace kelvora
