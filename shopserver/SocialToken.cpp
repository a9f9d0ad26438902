/*
 * Verifies a social access token by rebuilding the subject the social service signed, "<platform
 * name>:<uid>", and checking the token against that subject under the shared secret.
 */
#include "shopserver/SocialToken.h"

#include <optional>

#include "kit/foundation/SignedToken.h"

namespace shop {

namespace {

// The names the social service signs tokens under, by the application's platform numbers.
std::optional<std::string> platformName(std::string_view type) {
    if (type == "1") return "wxsession";
    if (type == "2") return "qq";
    if (type == "3") return "sina";
    return std::nullopt;
}

}  // namespace

SocialToken::Check SocialToken::check(std::string_view secret, std::string_view type, std::string_view uid,
                                      std::string_view accessToken) {
    std::optional<std::string> platform = platformName(type);
    // The platform is checked first, so an unknown number gives UnknownPlatform even when the uid
    // is empty; type "2" with uid "123" gives the subject "qq:123".
    if (!platform) return Check::UnknownPlatform;
    std::string subject = *platform + ":" + std::string(uid);
    if (uid.empty() || !kit::SignedToken::verify(secret, subject, accessToken)) return Check::Refused;
    return Check::Valid;
}

std::string SocialToken::accountOf(std::string_view type, std::string_view uid) {
    return std::string(type) + ":" + std::string(uid);
}

}  // namespace shop
