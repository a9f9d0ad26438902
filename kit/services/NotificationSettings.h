#pragma once
// What an application registers for remote notifications with: the types and the categories of
// actions that a notification may offer.

#include <string>
#include <vector>

#include "kit/foundation/Value.h"

namespace kit {

// Remote-notification types, combined as a bit mask (alert, badge and sound give 7).
enum NotificationType : int { NotificationTypeBadge = 1, NotificationTypeSound = 2, NotificationTypeAlert = 4 };

struct NotificationAction {
    std::string identifier;
    std::string title;
    bool activatesInForeground = true;
    bool authenticationRequired = false;
    bool destructive = false;
};

struct NotificationCategory {
    std::string identifier;
    std::vector<NotificationAction> actions;  // for the default action context, in order
};

struct NotificationSettings {
    int types = 0;
    std::vector<NotificationCategory> categories;

    Value toValue() const;  // as the service records it
};

}  // namespace kit
