#pragma once
// What the social share-and-login service speaks of: its platforms, an account logged in
// through one, the content of a share, and the response its completions receive.

#include <optional>
#include <string>

#include "kit/foundation/Value.h"

namespace kit {

enum class SocialPlatform { Sina, QQ, WechatSession, WechatTimeline };

// Response codes.
enum SocialResponseCode : int {
    SocialSuccess = 200,
    SocialFailed = 510,         // the platform refused
    SocialNotConfigured = 530,  // the platform has no application identifier
    SocialCancelled = 5010,     // the person cancelled
};

struct SocialAccount {
    std::string userName;
    std::string usid;         // the user's id at the platform
    std::string accessToken;  // a secret: never logged
    std::string iconURL;
};

struct SocialShareContent {
    std::string title;
    std::string text;
    std::string image;        // an image address, or empty
    std::string location;     // empty: none
    std::string resourceUrl;  // address of the image resource, or empty
};

struct SocialResponse {
    int code = SocialFailed;
    SocialPlatform platform = SocialPlatform::Sina;
    std::optional<SocialAccount> account;  // set by a successful login
};

// The service's names of its platforms: "sina", "qq", "wxsession", "wxtimeline".
std::string socialPlatformName(SocialPlatform platform);
std::optional<SocialPlatform> socialPlatformNamed(std::string_view name);

}  // namespace kit
