#pragma once
// The in-process push service: records every call in the ServiceLog under "push" and keeps what
// a push server would know of this device (its key, registration, token and notifications).
// Registrations go on to the system (kit::Application), which answers with the device token.

#include <optional>
#include <vector>

#include "kit/services/PushService.h"

namespace kit {

class LocalPushService : public PushService {
public:
    void start(const std::string& appKey, const Value& launchOptions) override;
    void registerForRemoteNotificationTypes(int types) override;
    void registerForRemoteNotification(const NotificationSettings& settings) override;
    void setLogEnabled(bool enabled) override;
    void registerDeviceToken(const Bytes& deviceToken) override;
    void didReceiveRemoteNotification(const Value& payload) override;

    bool isStarted() const { return !_appKey.empty(); }
    const std::string& appKey() const { return _appKey; }
    int registeredTypes() const { return _types; }
    const std::optional<NotificationSettings>& settings() const { return _settings; }
    bool logEnabled() const { return _logEnabled; }
    const Bytes& deviceToken() const { return _deviceToken; }
    const std::vector<Value>& receivedNotifications() const { return _received; }

private:
    std::string _appKey;
    int _types = 0;
    std::optional<NotificationSettings> _settings;
    bool _logEnabled = false;
    Bytes _deviceToken;
    std::vector<Value> _received;
};

}  // namespace kit
