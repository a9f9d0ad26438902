#pragma once
// The social share-and-login service client, configured with the QQ, WeChat and Sina Weibo
// application keys. A share or a login goes to the platform's application and comes back through
// a URL opening, which the application hands to handleOpenURL; the completion then runs.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/services/SocialTypes.h"

namespace kit {

class ViewController;
class WechatApiDelegate;

class SocialService {
public:
    using Completion = std::function<void(const SocialResponse& response)>;

    virtual ~SocialService() = default;

    virtual void setAppKey(const std::string& appKey) = 0;
    virtual void setCompletionToastHidden(bool hidden, int position) = 0;
    virtual void configureQQ(const std::string& appId, const std::string& appKey, const std::string& url) = 0;
    virtual void configureWechat(const std::string& appId, const std::string& appSecret, const std::string& url) = 0;
    virtual void configureSina(const std::string& appKey, const std::string& appSecret,
                               const std::string& redirectUrl) = 0;

    // The link addresses that WeChat chat and WeChat moments shares carry; they stay until set again.
    virtual void setWechatSessionUrl(const std::string& url) = 0;
    virtual void setWechatTimelineUrl(const std::string& url) = 0;
    virtual std::string wechatSessionUrl() const = 0;
    virtual std::string wechatTimelineUrl() const = 0;

    // presenter: the screen over which the service shows its own screens (may be null).
    virtual void share(SocialPlatform platform, const SocialShareContent& content,
                       std::shared_ptr<ViewController> presenter, Completion completion) = 0;
    virtual void login(SocialPlatform platform, std::shared_ptr<ViewController> presenter, Completion completion) = 0;
    // The account store: the account last logged in through the platform.
    virtual std::optional<SocialAccount> account(SocialPlatform platform) const = 0;

    // True when the URL is a return from a social platform's share or login.
    virtual bool handleOpenURL(const std::string& url, WechatApiDelegate* wechatDelegate) = 0;
};

}  // namespace kit
