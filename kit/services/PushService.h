#pragma once
// The push-notification service client: started with the application key and the launch
// options, registered for remote notifications (by types, or with settings that carry action
// categories), handed the device token and every received notification.

#include <string>

#include "kit/foundation/Value.h"
#include "kit/services/NotificationSettings.h"

namespace kit {

class PushService {
public:
    virtual ~PushService() = default;

    virtual void start(const std::string& appKey, const Value& launchOptions) = 0;
    virtual void registerForRemoteNotificationTypes(int types) = 0;
    virtual void registerForRemoteNotification(const NotificationSettings& settings) = 0;
    virtual void setLogEnabled(bool enabled) = 0;
    virtual void registerDeviceToken(const Bytes& deviceToken) = 0;
    virtual void didReceiveRemoteNotification(const Value& payload) = 0;
};

}  // namespace kit
