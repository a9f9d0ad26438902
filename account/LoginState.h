#pragma once
// LoginState: the login state kept in the user defaults (LoginFlag, User_Info, RCToken) and the
// steps every successful login takes. The login screen stores and announces, then dismisses; the
// password screen stores, leaves, shows its HUD and then announces. Class operations only.

#include "kit/foundation/Value.h"

namespace kelvora {

class LoginState {
public:
    // LoginFlag is there and is "YES" (the question core screens ask through Utility).
    static bool isLoggedIn();
    static kit::Value userInfo();  // the stored user record (nil when none)

    // LoginFlag "YES", User_Info the reply's `user`, RCToken its `token` (a missing one removes
    // its key), written to storage at once.
    static void store(const kit::Value& reply);
    // kResetFrameNotification with {kUpdatePage}, then kRCTokenNotification.
    static void announce();
    // A profile edit's record replaces User_Info, written at once; anything but a record with
    // fields (an answer that holds none, or an empty one) leaves the stored one.
    static void storeUserInfo(const kit::Value& record);

    // LoginFlag "NO" and the chat token gone, the chat client disconnected, written at once; then
    // kResetFrameNotification with {kTabbarIndex 0, kUpdatePage}. User_Info stays.
    static void logOut();
};

}  // namespace kelvora
