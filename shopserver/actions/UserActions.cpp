// user.login, user.thirdLogin, user.register, user.forget, user.bind, user.modifypasswd: each
// logs the user in on the request's token and answers {user, token (the chat token)};
// user.logout ends the login.

#include "shopserver/AccountSession.h"
#include "shopserver/AvatarPicture.h"
#include "shopserver/Registry.h"
#include "shopserver/ShopServer.h"
#include "shopserver/SocialAccountStore.h"
#include "shopserver/SocialToken.h"

namespace shop {
namespace {

// The form's mobile number, new password, token and SMS code, checked in that order; the code is
// checked last so a refused password or a stale token does not use it up.
std::optional<Reply> formProblem(Request& request, std::string_view purpose) {
    if (auto problem = AccountSession::mobileProblem(request.text("phone"))) return Reply::failure(400, *problem);
    if (auto problem = AccountSession::passwordProblem(request.text("passwd"))) return Reply::failure(400, *problem);
    if (!request.tokens().exists(request.token())) return Reply::failure(400, AccountSession::kStaleToken);
    switch (request.server().smsCodes().check(request.text("phone"), purpose, request.text("vcode"))) {
        case SmsCodeStore::Check::Accepted: return std::nullopt;
        case SmsCodeStore::Check::Wrong: return Reply::failure(400, "验证码错误");
        case SmsCodeStore::Check::Expired: break;
    }
    return Reply::failure(400, "验证码已失效，请重新获取");
}

Reply userLogin(Request& request) {
    std::string mobile = request.text("phone");
    LoginThrottle& throttle = request.server().logins();
    if (std::optional<std::string> refusal = throttle.admit(mobile)) return Reply::failure(400, *refusal);
    std::optional<CheckedPassword> checked = request.users().checkPassword(mobile, request.text("passwd"));
    if (!checked) return Reply::failure(400, "手机号或密码错误");
    throttle.succeeded(mobile);
    return AccountSession::logIn(request, *checked);
}

Reply userRegister(Request& request) {
    std::string mobile = request.text("phone");
    if (request.users().idForMobile(mobile)) return Reply::failure(400, "该手机号已注册");
    if (auto problem = formProblem(request, "register")) return *problem;
    std::string name = "用户" + mobile.substr(mobile.size() - 4);
    std::optional<long long> user = request.users().create({mobile, request.text("passwd"), name, "", "", ""});
    if (!user) return Reply::failure(400, "该手机号已注册");
    return AccountSession::logIn(request, *user);
}

Reply userForget(Request& request) {
    std::optional<long long> user = request.users().idForMobile(request.text("phone"));
    if (!user) return Reply::failure(400, "该手机号未注册");
    if (auto problem = formProblem(request, "forget")) return *problem;
    return AccountSession::logInWithNewPassword(request, *user, request.text("passwd"));
}

Reply userBind(Request& request) {
    std::optional<long long> holder = request.users().idForMobile(request.text("phone"));
    if (holder && holder != request.userId()) return Reply::failure(400, "该手机号已被其他账户绑定");
    if (auto problem = formProblem(request, "bind")) return *problem;
    if (!request.users().setMobile(*request.userId(), request.text("phone"))) {
        return Reply::failure(400, "该手机号已被其他账户绑定");
    }
    return AccountSession::logInWithNewPassword(request, *request.userId(), request.text("passwd"));
}

Reply userModifyPassword(Request& request) {
    if (request.text("phone") != request.users().find(*request.userId())["mobile"].stringValue()) {
        return Reply::failure(400, "请输入账户绑定的手机号码");
    }
    if (auto problem = formProblem(request, "modifypasswd")) return *problem;
    return AccountSession::logInWithNewPassword(request, *request.userId(), request.text("passwd"));
}

// The account's name, at most 60 bytes, cut between characters.
std::string socialName(std::string name) {
    constexpr std::size_t kMaxBytes = 60;
    if (name.size() <= kMaxBytes) return name;
    std::size_t cut = kMaxBytes;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    return name.substr(0, cut);
}

// A first social login makes a user named after the account, with the uploaded picture (when it
// is one) or the account's icon address as avatar. The account is looked up again where the user
// is made, in one transaction: first logins sent together make one user.
long long socialUser(Request& request, int platform, const std::string& uid) {
    SocialAccountStore accounts(request.db());
    if (std::optional<long long> known = accounts.userFor(platform, uid)) return *known;
    std::string avatar = AvatarPicture::store(request, request.file("avatar")).value_or("");
    std::string icon = request.text("avatar");
    if (avatar.empty() && (icon.starts_with("http://") || icon.starts_with("https://"))) avatar = icon;
    long long user = 0;
    request.db().transaction([&] {
        if (std::optional<long long> known = accounts.userFor(platform, uid)) {
            user = *known;
            return;
        }
        user = request.users().createWithoutMobile(socialName(request.text("username")), avatar);
        accounts.link(platform, uid, user);
    });
    return user;
}

Reply userThirdLogin(Request& request) {
    std::string uid = request.text("uid");
    const std::string& secret = request.server().socialTokenSecret();
    switch (SocialToken::check(secret, request.text("type"), uid, request.text("access_token"))) {
        case SocialToken::Check::UnknownPlatform: return Reply::failure(400, "不支持的登录方式");
        case SocialToken::Check::Refused: return Reply::failure(400, SocialToken::kRefusedText);
        case SocialToken::Check::Valid: break;
    }
    return AccountSession::logIn(request, socialUser(request, static_cast<int>(request.param("type").integerValue()), uid));
}

Reply userLogout(Request& request) {
    AccountSession::logOut(request);
    return Reply::success();
}

}  // namespace

void registerUserActions(Registry& registry) {
    registry.addAction("user.login", userLogin);
    registry.addAction("user.thirdLogin", userThirdLogin);
    registry.addAction("user.register", userRegister);
    registry.addAction("user.forget", userForget);
    registry.addAction("user.bind", userBind, Access::UserOnly);
    registry.addAction("user.modifypasswd", userModifyPassword, Access::UserOnly);
    registry.addAction("user.logout", userLogout, Access::UserOnly);
}

}  // namespace shop
