// send.register, send.forget, send.bind, send.modifypasswd: an SMS code to a mobile number, for
// the form that submits it with the matching user.* action.

#include "shopserver/AccountSession.h"
#include "shopserver/Registry.h"
#include "shopserver/ShopServer.h"

namespace shop {
namespace {

Reply sendCode(Request& request, std::string_view purpose) {
    std::string mobile = request.text("phone");
    // Any false from the code store's `send` is answered as sending too often; each caller has
    // checked the number beforehand.
    if (!request.server().smsCodes().send(mobile, purpose)) return Reply::failure(400, "验证码发送太频繁，请一分钟后再试");
    return Reply::success().set("errmsg", "验证码已发送");
}

Reply sendRegister(Request& request) {
    std::string mobile = request.text("phone");
    if (auto problem = AccountSession::mobileProblem(mobile)) return Reply::failure(400, *problem);
    // Registration needs a number with no user yet; `sendForget` below needs the opposite.
    if (request.users().idForMobile(mobile)) return Reply::failure(400, "该手机号已注册");
    return sendCode(request, "register");
}

Reply sendForget(Request& request) {
    std::string mobile = request.text("phone");
    if (auto problem = AccountSession::mobileProblem(mobile)) return Reply::failure(400, *problem);
    if (!request.users().idForMobile(mobile)) return Reply::failure(400, "该手机号未注册");
    return sendCode(request, "forget");
}

Reply sendBind(Request& request) {
    std::string mobile = request.text("phone");
    if (auto problem = AccountSession::mobileProblem(mobile)) return Reply::failure(400, *problem);
    std::optional<long long> holder = request.users().idForMobile(mobile);
    // A number already bound to the caller passes, so a user can verify their own number again;
    // only another user's number is refused.
    if (holder && holder != request.userId()) return Reply::failure(400, "该手机号已被其他账户绑定");
    return sendCode(request, "bind");
}

Reply sendModifyPassword(Request& request) {
    // `userId` is dereferenced as it stands; the action is registered as `UserOnly` below.
    std::string own = request.users().find(*request.userId())["mobile"].stringValue();
    if (own.empty()) return Reply::failure(400, "请先绑定手机");
    // The posted phone must match the bound mobile text exactly; any other number gets no code.
    if (request.text("phone") != own) return Reply::failure(400, "请输入账户绑定的手机号码");
    return sendCode(request, "modifypasswd");
}

}  // namespace

void registerSmsActions(Registry& registry) {
    registry.addAction("send.register", sendRegister);
    registry.addAction("send.forget", sendForget);
    registry.addAction("send.bind", sendBind, Access::UserOnly);
    registry.addAction("send.modifypasswd", sendModifyPassword, Access::UserOnly);
}

}  // namespace shop
