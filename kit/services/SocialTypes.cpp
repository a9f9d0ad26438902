/*
 * Maps each SocialPlatform to the short name the service uses and back, scanning one four-entry
 * table in both directions so the two lookups agree.
 */
#include "kit/services/SocialTypes.h"

#include <array>
#include <utility>

namespace kit {
namespace {

constexpr std::array<std::pair<SocialPlatform, const char*>, 4> kNames{{
    {SocialPlatform::Sina, "sina"},
    {SocialPlatform::QQ, "qq"},
    {SocialPlatform::WechatSession, "wxsession"},
    {SocialPlatform::WechatTimeline, "wxtimeline"},
}};

}  // namespace

std::string socialPlatformName(SocialPlatform platform) {
    for (const auto& [known, name] : kNames) {
        if (known == platform) return name;
    }
    // A platform value outside the table gives an empty string.
    return {};
}

std::optional<SocialPlatform> socialPlatformNamed(std::string_view name) {
    for (const auto& [platform, known] : kNames) {
        if (name == known) return platform;
    }
    // Matching is exact and case-sensitive; an unknown name gives no platform.
    return std::nullopt;
}

}  // namespace kit
