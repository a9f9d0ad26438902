#pragma once
// kit::Application: the one application object. It owns the delegate, carries the process's life
// events to it (launch, URL openings from other applications, remote notifications, activity),
// and records what the program asks of the system (URLs it opens, remote-notification
// registrations) so that tests can read them.

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "kit/foundation/Value.h"
#include "kit/ui/ApplicationDelegate.h"
#include "kit/ui/ViewController.h"

namespace kit {

class Window;

enum class ApplicationState { Active, Inactive, Background };

class Application {
public:
    // Names of the notifications posted on the default centre.
    static constexpr const char* didFinishLaunchingNotification = "ApplicationDidFinishLaunching";
    static constexpr const char* willResignActiveNotification = "ApplicationWillResignActive";
    static constexpr const char* didEnterBackgroundNotification = "ApplicationDidEnterBackground";
    static constexpr const char* willEnterForegroundNotification = "ApplicationWillEnterForeground";
    static constexpr const char* didBecomeActiveNotification = "ApplicationDidBecomeActive";
    static constexpr const char* willTerminateNotification = "ApplicationWillTerminate";

    static Application& shared();

    void setDelegate(std::shared_ptr<ApplicationDelegate> delegate) { _delegate = std::move(delegate); }
    std::shared_ptr<ApplicationDelegate> delegate() const { return _delegate; }
    template <class T>
    std::shared_ptr<T> delegateAs() const { return std::dynamic_pointer_cast<T>(_delegate); }

    // Life events, driven by the runner (and by tests).
    bool launch(const Value& launchOptions = {});
    void resignActive();
    void enterBackground();
    void enterForeground();
    void becomeActive();
    void terminate();
    ApplicationState state() const { return _state; }

    // Another application opens a URL of ours: the delegate decides. Returns its answer.
    bool handleOpenURL(const std::string& url, const std::string& sourceApplication = {},
                       const Value& annotation = {});

    // Opening another application's URL: recorded; answers whether some installed application
    // takes the URL's scheme (see setInstalledScheme). Handlers get a say before that.
    bool openURL(const std::string& url);
    bool canOpenURL(const std::string& url);
    const std::vector<std::string>& openedURLs() const { return _openedURLs; }
    const std::vector<std::string>& canOpenQueries() const { return _canOpenQueries; }
    void setInstalledScheme(const std::string& scheme, bool installed);
    // Called for every openURL before the scheme test (an in-process service standing for
    // another application); answering true means the URL was taken.
    using URLHandler = std::function<bool(const std::string& url)>;
    int addURLHandler(URLHandler handler);
    void removeURLHandler(int token);

    // Remote notifications: registrations are recorded as values, for example
    // {"kind": "types", "types": 7} or {"kind": "settings", "settings": {...}}.
    void registerForRemoteNotificationTypes(int types);
    void registerUserNotificationSettings(const Value& settings);
    void registerForRemoteNotifications();
    const std::vector<Value>& remoteNotificationRegistrations() const { return _registrations; }
    // The system answers a registration, or a notification arrives (driven by tests and services).
    void deliverDeviceToken(const Bytes& token);
    void deliverRegistrationFailure(const std::string& error);
    void deliverRemoteNotification(const Value& userInfo);

    long long applicationIconBadgeNumber() const { return _badgeNumber; }
    void setApplicationIconBadgeNumber(long long number) { _badgeNumber = number < 0 ? 0 : number; }

    bool isNetworkActivityIndicatorVisible() const { return _networkActivityVisible; }
    void setNetworkActivityIndicatorVisible(bool visible) { _networkActivityVisible = visible; }

    // The window that receives typed text and shows what tests read.
    std::shared_ptr<Window> keyWindow() const;
    // The status bar's style: what the screen in front of the key window prefers.
    StatusBarStyle statusBarStyle() const;

    void reset();  // forgets the delegate and every record (between tests)

private:
    Application() = default;
    static std::string schemeOf(const std::string& url);

    std::shared_ptr<ApplicationDelegate> _delegate;
    ApplicationState _state = ApplicationState::Inactive;
    std::vector<std::string> _openedURLs;
    std::vector<std::string> _canOpenQueries;
    std::set<std::string> _installedSchemes;
    std::vector<std::pair<int, URLHandler>> _urlHandlers;
    int _nextHandlerToken = 1;
    std::vector<Value> _registrations;
    long long _badgeNumber = 0;
    bool _networkActivityVisible = false;
};

}  // namespace kit
