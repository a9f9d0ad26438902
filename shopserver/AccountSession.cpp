#include "shopserver/AccountSession.h"

#include <algorithm>

#include "kit/foundation/Uuid.h"
#include "shopserver/Database.h"
#include "shopserver/PasswordHash.h"
#include "shopserver/Request.h"
#include "shopserver/TokenStore.h"
#include "shopserver/UserStore.h"

namespace shop {

kit::Value AccountSession::memberRecord(Request& request, long long userId) {
    kit::Value row = request.users().find(userId);
    std::string mobile = row["mobile"].stringValue();
    kit::Value record = kit::Value::dictionary({
        {"member_id", std::to_string(userId)},
        {"member_name", row["name"].stringValue()},
        {"member_avatar", request.imageUrl(row["avatar"].stringValue())},
        {"member_mobile", mobile},
        {"isbind", mobile.empty() ? "0" : "1"},
    });
    // Gender and birthday only once chosen: the profile shows no detail for a missing field.
    if (!row["sex"].stringValue().empty()) record.set("member_sex", row["sex"].stringValue());
    if (!row["birthday"].stringValue().empty()) record.set("member_birthday", row["birthday"].stringValue());
    return record;
}

Reply AccountSession::logIn(Request& request, long long userId) {
    return logInWhen(request, userId, [] { return true; });
}

Reply AccountSession::logIn(Request& request, const CheckedPassword& checked) {
    return logInWhen(request, checked.userId, [&] { return request.users().stillHas(checked); });
}

Reply AccountSession::logInWithNewPassword(Request& request, long long userId, std::string_view password) {
    std::string hash = PasswordHash::make(password);  // outside the transaction: writers wait on it
    return logInWhen(request, userId, [&] {
        request.users().setPasswordHash(userId, hash);
        request.tokens().endOtherSessions(userId, request.token());
        return true;
    });
}

// What the login checked is confirmed in the transaction that binds the token: a password
// changed in between (a reset, which ends every other session in its own transaction) either
// comes after the binding and ends it, or before and refuses it.
Reply AccountSession::logInWhen(Request& request, long long userId, const std::function<bool()>& stillValid) {
    const std::string& token = request.token();
    std::optional<Reply> refusal;
    request.db().transaction([&] {
        // The token first: a new password is written by stillValid, and a refusal must find
        // nothing written.
        if (!request.tokens().exists(token)) {
            refusal = Reply::failure(400, kStaleToken);
        } else if (!stillValid()) {
            refusal = Reply::failure(400, "手机号或密码错误");
        } else {
            request.tokens().bind(token, userId);
            request.tokens().rememberDeviceOf(userId, token);
        }
    });
    if (refusal) return *refusal;
    std::string chatToken = kit::Uuid::random();
    chatToken.erase(std::remove(chatToken.begin(), chatToken.end(), '-'), chatToken.end());
    return Reply::success().set("user", memberRecord(request, userId)).set("token", chatToken);
}

void AccountSession::logOut(Request& request) {
    request.db().transaction([&] {
        if (request.userId()) request.tokens().forgetDeviceOf(*request.userId(), request.token());
        request.tokens().bind(request.token(), std::nullopt);
    });
}

std::optional<std::string> AccountSession::mobileProblem(std::string_view mobile) {
    bool digits = std::all_of(mobile.begin(), mobile.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (mobile.size() < 5 || mobile.size() > 15 || !digits) return "请输入正确的手机号码";
    return std::nullopt;
}

std::optional<std::string> AccountSession::passwordProblem(std::string_view password) {
    if (password.size() < kMinPasswordLength) return "密码不能少于6位";
    if (password.size() > 64) return "密码不能超过64位";
    return std::nullopt;
}

}  // namespace shop
