/*
 * Drives the one application object through the Inactive, Active and Background states, handing
 * each event to the delegate if one is set and then posting the matching notification on the
 * default centre. Each transition first runs the ones it implies, so becomeActive from Background
 * also runs enterForeground, and each one does nothing when its state already holds. URL openings,
 * scheme queries and notification registrations are appended to vectors that tests read back, and
 * reset clears them.
 */
#include "kit/ui/Application.h"

#include <algorithm>
#include <cctype>

#include "kit/foundation/Log.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/Window.h"

namespace kit {

Application& Application::shared() {
    static Application application;
    return application;
}

// The delegate's answer, or true without a delegate, is returned, but launching goes on either
// way: the notification is posted and the application climbs from its initial Inactive state to
// Active.
bool Application::launch(const Value& launchOptions) {
    bool answer = _delegate ? _delegate->didFinishLaunching(*this, launchOptions) : true;
    NotificationCenter::defaultCenter().post(didFinishLaunchingNotification);
    becomeActive();
    return answer;
}

void Application::resignActive() {
    if (_state != ApplicationState::Active) return;
    _state = ApplicationState::Inactive;
    if (_delegate) _delegate->willResignActive(*this);
    NotificationCenter::defaultCenter().post(willResignActiveNotification);
}

void Application::enterBackground() {
    // Resigning first means a move from Active yields willResignActive then didEnterBackground;
    // from Inactive only the second is sent.
    resignActive();
    if (_state == ApplicationState::Background) return;
    _state = ApplicationState::Background;
    if (_delegate) _delegate->didEnterBackground(*this);
    NotificationCenter::defaultCenter().post(didEnterBackgroundNotification);
}

void Application::enterForeground() {
    // Only a backgrounded application comes forward; it lands in Inactive, and becomeActive
    // finishes the climb.
    if (_state != ApplicationState::Background) return;
    _state = ApplicationState::Inactive;
    if (_delegate) _delegate->willEnterForeground(*this);
    NotificationCenter::defaultCenter().post(willEnterForegroundNotification);
}

void Application::becomeActive() {
    enterForeground();
    if (_state == ApplicationState::Active) return;
    _state = ApplicationState::Active;
    if (_delegate) _delegate->didBecomeActive(*this);
    NotificationCenter::defaultCenter().post(didBecomeActiveNotification);
}

// There is no state change and no guard: each call notifies again.
void Application::terminate() {
    if (_delegate) _delegate->willTerminate(*this);
    NotificationCenter::defaultCenter().post(willTerminateNotification);
}

bool Application::handleOpenURL(const std::string& url, const std::string& sourceApplication,
                                const Value& annotation) {
    if (!_delegate) return false;
    return _delegate->openURL(*this, url, sourceApplication, annotation);
}

std::string Application::schemeOf(const std::string& url) {
    auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return {};
    std::string scheme = url.substr(0, colon);
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme;
}

bool Application::openURL(const std::string& url) {
    _openedURLs.push_back(url);
    Log::print("open URL ", url);
    auto handlers = _urlHandlers;  // a handler may remove itself
    for (auto& [token, handler] : handlers)
        if (handler && handler(url)) return true;
    // Reached only when no handler answered true; the first handler that does ends the loop, and
    // empty handlers are skipped.
    return _installedSchemes.count(schemeOf(url)) > 0;
}

bool Application::canOpenURL(const std::string& url) {
    // Unlike openURL, this asks no handlers: only installed schemes count.
    _canOpenQueries.push_back(url);
    return _installedSchemes.count(schemeOf(url)) > 0;
}

void Application::setInstalledScheme(const std::string& scheme, bool installed) {
    // Appending a colon lets schemeOf lowercase the whole name, so "MyApp" and "myapp" share one
    // entry.
    std::string key = schemeOf(scheme + ":");
    if (installed) _installedSchemes.insert(key);
    else _installedSchemes.erase(key);
}

int Application::addURLHandler(URLHandler handler) {
    // Tokens start at 1 and only grow; reset leaves the counter alone, so a token is never handed
    // out twice.
    int token = _nextHandlerToken++;
    _urlHandlers.emplace_back(token, std::move(handler));
    return token;
}

void Application::removeURLHandler(int token) {
    // An unknown token removes nothing.
    std::erase_if(_urlHandlers, [token](const auto& entry) { return entry.first == token; });
}

void Application::registerForRemoteNotificationTypes(int types) {
    _registrations.push_back(Value::dictionary({{"kind", "types"}, {"types", types}}));
}

void Application::registerUserNotificationSettings(const Value& settings) {
    _registrations.push_back(Value::dictionary({{"kind", "settings"}, {"settings", settings.copy()}}));
}

void Application::registerForRemoteNotifications() {
    _registrations.push_back(Value::dictionary({{"kind", "remote"}}));
}

void Application::deliverDeviceToken(const Bytes& token) {
    if (_delegate) _delegate->didRegisterForRemoteNotifications(*this, token);
}

void Application::deliverRegistrationFailure(const std::string& error) {
    if (_delegate) _delegate->didFailToRegisterForRemoteNotifications(*this, error);
}

void Application::deliverRemoteNotification(const Value& userInfo) {
    if (_delegate) _delegate->didReceiveRemoteNotification(*this, userInfo);
}

std::shared_ptr<Window> Application::keyWindow() const { return Window::keyWindow(); }

StatusBarStyle Application::statusBarStyle() const {
    auto window = keyWindow();
    auto root = window ? window->rootViewController() : nullptr;
    // No key window or no root controller gives the default style.
    if (!root) return StatusBarStyle::Default;
    ViewController::Ptr front = root;
    // Follows the presented chain to the screen in front; a controller that presents itself stops
    // the walk instead of looping for ever.
    while (auto presented = front->presentedViewController()) {
        if (presented == front) break;
        front = presented;
    }
    return front->preferredStatusBarStyle();
}

void Application::reset() {
    _delegate.reset();
    _state = ApplicationState::Inactive;
    _openedURLs.clear();
    _canOpenQueries.clear();
    _installedSchemes.clear();
    _urlHandlers.clear();
    _registrations.clear();
    _badgeNumber = 0;
    _networkActivityVisible = false;
}

}  // namespace kit
