#pragma once
// AccountSession: what the account actions share: the member record the application stores as
// its user record, the login that binds the request's token (and its device) to a user, and the
// checks of a mobile number and a new password.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "kit/foundation/Value.h"
#include "shopserver/Reply.h"
#include "shopserver/UserStore.h"

namespace shop {

class Request;

class AccountSession {
public:
    static constexpr std::size_t kMinPasswordLength = 6;
    // The refusal of a login on a token the server does not know (never issued, or forgotten).
    static constexpr const char* kStaleToken = "请重新打开应用后再登录";

    // {member_id, member_name, member_avatar, member_mobile, isbind}, with member_sex and
    // member_birthday once they are set.
    static kit::Value memberRecord(Request& request, long long userId);
    // Binds the token to the user, remembers the device the token was issued to (token.index then
    // trusts this user's `uid` from that device) and answers {user, token (the chat token)}.
    // Refused when the token is not one the server issued.
    static Reply logIn(Request& request, long long userId);
    // As above for a password login, refused when the password changed since it was checked.
    static Reply logIn(Request& request, const CheckedPassword& checked);
    // Sets the user's new password, ends every other session of the user (tokens and trusted
    // devices: whoever held them must log in with the new password) and logs in as logIn does;
    // on a token the server does not know it writes nothing.
    static Reply logInWithNewPassword(Request& request, long long userId, std::string_view password);
    // Unbinds the request's token and stops trusting its device for the user; other sessions stay.
    static void logOut(Request& request);

    // A refusal message for a mobile number or a new password, or nothing when it will do.
    static std::optional<std::string> mobileProblem(std::string_view mobile);
    static std::optional<std::string> passwordProblem(std::string_view password);

private:
    // Runs `stillValid` and, when it holds, binds the token, in one transaction.
    static Reply logInWhen(Request& request, long long userId, const std::function<bool()>& stillValid);
};

}  // namespace shop
