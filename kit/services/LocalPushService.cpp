/*
 * Records each push call in the ServiceLog under "push" and keeps its arguments as this device's
 * push state, which the header's getters expose. Registrations store the types, and the settings
 * when given, and then pass them on to Application. The device token and received notifications
 * arrive only through registerDeviceToken and didReceiveRemoteNotification.
 */
#include "kit/services/LocalPushService.h"

#include "kit/services/ServiceLog.h"
#include "kit/ui/Application.h"

namespace kit {
namespace {

void record(std::string name, Value arguments = Value::dictionary()) {
    ServiceLog::shared().record("push", std::move(name), std::move(arguments));
}

}  // namespace

void LocalPushService::start(const std::string& appKey, const Value& launchOptions) {
    record("start", Value::dictionary({{"appKey", appKey}, {"launchOptions", launchOptions}}));
    _appKey = appKey;
}

void LocalPushService::registerForRemoteNotificationTypes(int types) {
    record("registerForRemoteNotificationTypes", Value::dictionary({{"types", types}}));
    _types = types;
    // A registration by types alone clears settings from an earlier registerForRemoteNotification,
    // so settings() holds a value only when the latest registration carried one.
    _settings.reset();
    Application::shared().registerForRemoteNotificationTypes(types);
}

void LocalPushService::registerForRemoteNotification(const NotificationSettings& settings) {
    record("registerForRemoteNotification", settings.toValue());
    // The settings' types also become registeredTypes(), so that getter stays current whichever
    // registration call was last.
    _types = settings.types;
    _settings = settings;
    Application::shared().registerUserNotificationSettings(settings.toValue());
    Application::shared().registerForRemoteNotifications();
}

void LocalPushService::setLogEnabled(bool enabled) {
    record("setLogEnabled", Value::dictionary({{"enabled", enabled}}));
    _logEnabled = enabled;
}

void LocalPushService::registerDeviceToken(const Bytes& deviceToken) {
    record("registerDeviceToken", Value::dictionary({{"deviceToken", deviceToken}}));
    _deviceToken = deviceToken;
}

void LocalPushService::didReceiveRemoteNotification(const Value& payload) {
    record("didReceiveRemoteNotification", Value::dictionary({{"payload", payload}}));
    // Every payload is appended in arrival order, duplicates included.
    _received.push_back(payload);
}

}  // namespace kit
