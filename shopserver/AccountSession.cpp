#include "shopserver/AccountSession.h"

#include <algorithm>

#include "kit/foundation/Uuid.h"
#include "shopserver/Database.h"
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
    const std::string& token = request.token();
    if (!request.tokens().exists(token)) return Reply::failure(400, "请重新打开应用后再登录");
    request.tokens().bind(token, userId);
    request.tokens().rememberDeviceOf(userId, token);
    std::string chatToken = kit::Uuid::random();
    chatToken.erase(std::remove(chatToken.begin(), chatToken.end(), '-'), chatToken.end());
    return Reply::success().set("user", memberRecord(request, userId)).set("token", chatToken);
}

Reply AccountSession::logInWithNewPassword(Request& request, long long userId, std::string_view password) {
    request.users().setPassword(userId, password);  // hashed outside the transaction: writers wait on it
    request.db().transaction([&] { request.tokens().endOtherSessions(userId, request.token()); });
    return logIn(request, userId);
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
