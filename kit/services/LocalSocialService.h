#pragma once
// The in-process social share-and-login service: records its calls in the ServiceLog under
// "social" and stands for the QQ, WeChat and Sina Weibo applications. A share or a login shows the
// platform's confirm screen ("发送" or "授权" / "取消"); the answer returns to the application as
// "<platform scheme>://share|oauth/?platform=...&code=...&state=..." opened on kit::Application,
// whose delegate hands it to handleOpenURL, which runs the completion (200 on success, 5010 when
// cancelled). When the application does not hand the URL back, the completion runs all the same.
// Platform schemes: "tencent<QQ id>", the WeChat application id ("wx..."), "wb<Sina key>"; a platform that was not
// configured answers 530 at once, and a request while another is open answers 510.
// A login's access token is a kit::SignedToken for "<platform name>:<uid>" under the setting
// social.token.secret, which the shop server shares.

#include <map>
#include <memory>

#include "kit/services/SocialService.h"

namespace kit {

class LocalSocialService : public SocialService {
public:
    static constexpr const char* ShareTitle = "发送";
    static constexpr const char* LoginTitle = "授权";
    static constexpr const char* CancelTitle = "取消";

    LocalSocialService();

    void setAppKey(const std::string& appKey) override;
    void setCompletionToastHidden(bool hidden, int position) override;
    void configureQQ(const std::string& appId, const std::string& appKey, const std::string& url) override;
    void configureWechat(const std::string& appId, const std::string& appSecret, const std::string& url) override;
    void configureSina(const std::string& appKey, const std::string& appSecret,
                       const std::string& redirectUrl) override;
    void setWechatSessionUrl(const std::string& url) override;
    void setWechatTimelineUrl(const std::string& url) override;
    std::string wechatSessionUrl() const override { return _state->sessionUrl; }
    std::string wechatTimelineUrl() const override { return _state->timelineUrl; }
    void share(SocialPlatform platform, const SocialShareContent& content, std::shared_ptr<ViewController> presenter,
               Completion completion) override;
    void login(SocialPlatform platform, std::shared_ptr<ViewController> presenter, Completion completion) override;
    std::optional<SocialAccount> account(SocialPlatform platform) const override;
    bool handleOpenURL(const std::string& url, WechatApiDelegate* wechatDelegate) override;

    // The person the platform's application is logged in as (an access token is made per login).
    void setPlatformUser(SocialPlatform platform, SocialAccount account);
    bool isBusy() const { return _state->pending != nullptr; }
    // The URL scheme the platform returns under; empty while not configured.
    std::string schemeOf(SocialPlatform platform) const;

private:
    struct Request {
        int id = 0;
        bool isLogin = false;
        SocialPlatform platform = SocialPlatform::Sina;
        Completion completion;
    };
    struct State {
        std::string qqAppId;
        std::string wechatAppId;
        std::string sinaAppKey;
        std::string sessionUrl;
        std::string timelineUrl;
        std::map<SocialPlatform, SocialAccount> accounts;
        std::map<SocialPlatform, SocialAccount> platformUsers;
        std::unique_ptr<Request> pending;
        int nextRequestId = 1;
    };

    bool open(SocialPlatform platform, bool isLogin, Completion& completion);
    void ask(const std::string& title, const std::string& message, const std::string& confirmTitle);
    static void answer(const std::shared_ptr<State>& state, int requestId, int code);
    static void complete(State& state, int code);
    static std::string accessTokenFor(SocialPlatform platform, const std::string& usid);
    static SocialAccount userFor(const State& state, SocialPlatform platform);
    static std::string schemeFor(const State& state, SocialPlatform platform);

    std::shared_ptr<State> _state;
};

}  // namespace kit
