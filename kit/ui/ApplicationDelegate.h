#pragma once
// kit::ApplicationDelegate: the entry points through which the application object hands the
// process's life to the program. Every operation is optional; the bodies here are the defaults.

#include <string>

#include "kit/foundation/Value.h"

namespace kit {

class Application;

class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;

    virtual bool didFinishLaunching(Application&, const Value& /*launchOptions*/) { return true; }
    // Another application hands a URL over (payment and social returns). Answer whether it was
    // handled.
    virtual bool openURL(Application&, const std::string& /*url*/, const std::string& /*sourceApplication*/,
                         const Value& /*annotation*/) {
        return false;
    }
    virtual void didRegisterForRemoteNotifications(Application&, const Bytes& /*deviceToken*/) {}
    virtual void didFailToRegisterForRemoteNotifications(Application&, const std::string& /*error*/) {}
    virtual void didReceiveRemoteNotification(Application&, const Value& /*userInfo*/) {}
    virtual void willResignActive(Application&) {}
    virtual void didEnterBackground(Application&) {}
    virtual void willEnterForeground(Application&) {}
    virtual void didBecomeActive(Application&) {}
    virtual void willTerminate(Application&) {}
};

}  // namespace kit
