/*
 * Turns registration settings into the nested dictionary the push service records: types as the
 * bit mask, and categories in order, each with its actions in order.
 */
#include "kit/services/NotificationSettings.h"

namespace kit {
namespace {

Value actionValue(const NotificationAction& action) {
    // The activation flag is written as the text foreground or background rather than as a bool.
    return Value::dictionary({
        {"identifier", action.identifier},
        {"title", action.title},
        {"activation", action.activatesInForeground ? "foreground" : "background"},
        {"authenticationRequired", action.authenticationRequired},
        {"destructive", action.destructive},
    });
}

}  // namespace

Value NotificationSettings::toValue() const {
    Value list = Value::array();
    for (const NotificationCategory& category : categories) {
        Value actions = Value::array();
        for (const NotificationAction& action : category.actions) actions.append(actionValue(action));
        list.append(Value::dictionary({{"identifier", category.identifier}, {"actions", actions}}));
    }
    return Value::dictionary({{"types", types}, {"categories", list}});
}

}  // namespace kit
