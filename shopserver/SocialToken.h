#pragma once
// A social platform's access token for one of its accounts, as the social login service signs it
// (see kit::SignedToken): the shop believes the account a social login names only when its token
// checks out. The social login action checks it, and so does an upload's head, before a byte of
// its body is read.

#include <string>
#include <string_view>

namespace shop {

class SocialToken {
public:
    enum class Check {
        Valid,
        UnknownPlatform,  // a platform number the application does not send
        Refused,          // no account, or a token not signed for it
    };
    static constexpr const char* kRefusedText = "第三方登录验证失败，请重新授权";

    // `type` is the application's platform number: "1" WeChat, "2" QQ, "3" Sina Weibo.
    static Check check(std::string_view secret, std::string_view type, std::string_view uid,
                       std::string_view accessToken);
    // The account as one name, "<platform number>:<uid>", for an account that checked out.
    static std::string accountOf(std::string_view type, std::string_view uid);
};

}  // namespace shop
