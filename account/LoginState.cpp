/*
 * Keeps the login state in the standard user defaults under LoginFlag, User_Info and RCToken.
 * store writes all three from a login reply and announce then posts the two notifications, so a
 * login path calls store before announce. storeUserInfo replaces only the record, and logOut
 * clears the flag and token, disconnects chat and posts a reset. Every writer calls synchronize
 * before it returns.
 */
#include "account/LoginState.h"

#include "core/Notifications.h"
#include "core/Utility.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/services/ChatService.h"
#include "kit/services/Services.h"

namespace kelvora {
namespace {

// An absent value removes the key instead of storing it, so a reply without `token` also clears
// any token left by an earlier login.
void setOrRemove(kit::UserDefaults& defaults, const char* key, const kit::Value& value) {
    if (value.isAbsent()) defaults.removeObjectForKey(key);
    else defaults.setObject(key, value);
}

}  // namespace

bool LoginState::isLoggedIn() { return Utility::isLoggedIn(); }

// Reads the record without checking LoginFlag, and logOut keeps User_Info, so this still returns
// the last record after a logout.
kit::Value LoginState::userInfo() { return kit::UserDefaults::standard().objectForKey("User_Info"); }

void LoginState::store(const kit::Value& reply) {
    kit::UserDefaults& defaults = kit::UserDefaults::standard();
    defaults.setObject("LoginFlag", "YES");
    setOrRemove(defaults, "User_Info", reply["user"]);
    setOrRemove(defaults, "RCToken", reply["token"]);
    defaults.synchronize();
}

void LoginState::announce() {
    auto& center = kit::NotificationCenter::defaultCenter();
    center.post(kResetFrameNotification, kit::Value::dictionary({{kUpdatePage, kUpdatePage}}));
    center.post(kRCTokenNotification);
}

void LoginState::storeUserInfo(const kit::Value& record) {
    // A reply without the record, or with an empty one, keeps the one stored: blanking it would
    // lose the member id, and the next launch would be logged out.
    if (!record.isDictionary() || record.count() == 0) return;
    kit::UserDefaults& defaults = kit::UserDefaults::standard();
    setOrRemove(defaults, "User_Info", record);
    defaults.synchronize();
}

void LoginState::logOut() {
    kit::UserDefaults& defaults = kit::UserDefaults::standard();
    defaults.setObject("LoginFlag", "NO");
    defaults.removeObjectForKey("RCToken");
    defaults.synchronize();
    // Chat disconnects only after the flag and token are written, and the reset notification is
    // posted last.
    kit::Services::chat()->disconnect();
    // Unlike announce, this carries kTabbarIndex 0 as well as kUpdatePage, and
    // kRCTokenNotification is not posted.
    kit::NotificationCenter::defaultCenter().post(
        kResetFrameNotification, kit::Value::dictionary({{kTabbarIndex, 0}, {kUpdatePage, kUpdatePage}}));
}

}  // namespace kelvora
