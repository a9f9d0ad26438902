// The social service stands for the QQ, WeChat and Sina Weibo applications: a share or a login
// is confirmed or cancelled by the person and comes back through the application's URL opening
// to the completion; a login leaves the account in the service's account store.

#include <gmock/gmock.h>

#include "kit/foundation/Config.h"
#include "kit/services/LocalSocialService.h"
#include "tests/services/ServicesFixture.h"

using namespace kit;
using ::testing::HasSubstr;

namespace {

// Configures QQ and WeChat only, so Sina stays unconfigured for the test that needs a platform
// without keys.
class SocialServiceTest : public servicestest::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // The tests configure and drive the local implementation here, and expect the router's
        // calls through Services::social() to reach the same service.
        social = Services::local<LocalSocialService>(Services::social());
        social->configureQQ("2316958403", "Gh7VtVy5kGbH7jRd", "http://share.local/social");
        social->configureWechat("wx4c1f97e2d05b6a38", "3c9d60891d16b495cfc63fd625f16d4b", "http://share.local/social");
        // The installation's social-login secret, which the bundled settings no longer hold.
        Config::shared().set("social.token.secret", "an-installations-own-secret");
    }
    void TearDown() override {
        // Config::shared() is process-wide, so the secret is emptied here so that later tests do
        // not start with it.
        Config::shared().set("social.token.secret", "");
        ServicesTest::TearDown();
    }

    // The completion captures the shared vector by value, so the vector outlives this call and the
    // test can read it after pressing a button; one answered request leaves exactly one element.
    std::shared_ptr<std::vector<SocialResponse>> share(SocialPlatform platform) {
        auto responses = std::make_shared<std::vector<SocialResponse>>();
        // The description appears in the confirm screen's message, which the share test looks for
        // with HasSubstr.
        SocialShareContent content{"好物", "一段描述", "", "", "http://img.local/a.png"};
        social->share(platform, content, nullptr, [responses](const SocialResponse& r) { responses->push_back(r); });
        return responses;
    }
    std::shared_ptr<std::vector<SocialResponse>> login(SocialPlatform platform) {
        auto responses = std::make_shared<std::vector<SocialResponse>>();
        social->login(platform, nullptr, [responses](const SocialResponse& r) { responses->push_back(r); });
        return responses;
    }

    std::shared_ptr<LocalSocialService> social;
};

}  // namespace

TEST_F(SocialServiceTest, AShareSucceedsOrFailsByThePersonsAnswer) {
    struct Case {
        const char* button;
        int code;
    };
    // Each case pairs the button the person presses with the code the completion must receive;
    // both rounds use the same service, so the first must leave it idle.
    for (Case c : {Case{"发送", SocialSuccess}, Case{"取消", SocialCancelled}}) {
        auto router = routeReturns();
        auto responses = share(SocialPlatform::WechatSession);
        EXPECT_THAT(promptText(), HasSubstr("分享到微信好友"));
        EXPECT_THAT(promptText(), HasSubstr("一段描述"));
        // Pressing the button runs the return through the router synchronously: the response is
        // checked on the next line with no run-loop drain.
        ASSERT_TRUE(AlertAnswer::byTitle(c.button));

        ASSERT_EQ(responses->size(), 1u) << c.button;
        EXPECT_EQ((*responses)[0].code, c.code);
        ASSERT_EQ(router->openedURLs.size(), 1u);
        // rfind(prefix, 0) == 0 holds only when the URL starts with the WeChat app id's scheme and
        // the share path.
        EXPECT_EQ(router->openedURLs[0].rfind("wx4c1f97e2d05b6a38://share/?", 0), 0u) << router->openedURLs[0];
        // The router passes a URL to the Alipay client only when no other service handled it, so a
        // count of zero shows that the social service claimed the return.
        EXPECT_EQ(ServiceLog::shared().count("alipay.processOrderWithPaymentResult"), 0u)
            << "a social return never reaches the Alipay client";
        // A service left busy would refuse the next round's share with SocialFailed, as the busy
        // case below shows.
        EXPECT_FALSE(social->isBusy());
    }
}

TEST_F(SocialServiceTest, ALoginAnswersTheAccountAndKeepsItInTheStore) {
    auto router = routeReturns();
    social->setPlatformUser(SocialPlatform::QQ, SocialAccount{"小明", "qq-1001", "", "http://img.local/me.png"});

    auto cancelled = login(SocialPlatform::QQ);
    // A cancelled login must leave the store empty for that platform.
    AlertAnswer::byTitle(LocalSocialService::CancelTitle);
    EXPECT_EQ((*cancelled)[0].code, SocialCancelled);
    EXPECT_FALSE(social->account(SocialPlatform::QQ).has_value());

    auto responses = login(SocialPlatform::QQ);
    EXPECT_THAT(promptText(), HasSubstr("QQ授权登录"));
    AlertAnswer::byTitle(LocalSocialService::LoginTitle);
    ASSERT_EQ(responses->size(), 1u);
    ASSERT_EQ((*responses)[0].code, SocialSuccess);
    ASSERT_TRUE((*responses)[0].account.has_value());
    std::optional<SocialAccount> stored = social->account(SocialPlatform::QQ);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->usid, "qq-1001");
    EXPECT_EQ(stored->userName, "小明");
    EXPECT_EQ(stored->iconURL, "http://img.local/me.png");
    EXPECT_FALSE(stored->accessToken.empty());
    // The login return uses the QQ scheme, "tencent" followed by the configured app id, and the
    // oauth path.
    EXPECT_EQ(router->openedURLs.back().rfind("tencent2316958403://oauth/?", 0), 0u);
    EXPECT_EQ(router->openedURLs.back().find(stored->accessToken), std::string::npos) << "no token in the URL";

    // A third login replaces the stored account; `stored` is a copy taken before, so its old token
    // can still be compared.
    login(SocialPlatform::QQ);
    AlertAnswer::byTitle(LocalSocialService::LoginTitle);
    EXPECT_NE(social->account(SocialPlatform::QQ)->accessToken, stored->accessToken) << "a new token per login";
}

TEST_F(SocialServiceTest, UnconfiguredPlatformsAndBusyServicesAnswerAtOnce) {
    // An unconfigured platform shows no prompt, and its answer arrives only after the main run
    // loop is drained, not inside share() itself.
    auto sina = share(SocialPlatform::Sina);  // Sina was never configured
    EXPECT_EQ(AlertAnswer::frontmost(), nullptr);
    RunLoop::main().drain();
    ASSERT_EQ(sina->size(), 1u);
    EXPECT_EQ((*sina)[0].code, SocialNotConfigured);

    auto first = share(SocialPlatform::QQ);
    // While the QQ share waits for its answer, a login on another platform is refused with
    // SocialFailed and leaves the waiting share untouched.
    auto second = login(SocialPlatform::WechatSession);
    RunLoop::main().drain();
    ASSERT_EQ(second->size(), 1u);
    EXPECT_EQ((*second)[0].code, SocialFailed);
    EXPECT_TRUE(first->empty());
    // No router is set in this test, so the button's answer goes to the completion without a
    // return URL.
    AlertAnswer::byTitle(LocalSocialService::ShareTitle);  // no application routes: answered directly
    ASSERT_EQ(first->size(), 1u);
    EXPECT_EQ((*first)[0].code, SocialSuccess);
}

TEST_F(SocialServiceTest, OnlyTheConfiguredPlatformsReturnUrlsAreSocial) {
    struct Case {
        std::string url;
        bool handled;
    };
    // A URL is claimed only when its scheme matches a configured app's scheme, compared without
    // regard to case, and its path and platform parameter agree with that app; payment, Alipay and
    // empty URLs are left for the other clients.
    const Case cases[] = {
        {"tencent2316958403://share/?platform=qq&code=200&state=77", true},
        {"WX4C1F97E2D05B6A38://oauth/?platform=wxsession&code=200", true},  // schemes ignore case
        {"tencent999://share/?platform=qq&code=200", false},                // another application's
        {"wx4c1f97e2d05b6a38://share/?platform=qq&code=200", false},        // scheme of another platform
        {"wx4c1f97e2d05b6a38://pay/?returnKey=k&ret=0", false},
        {"zephrin://safepay/?resultStatus=9000", false},
        {"", false},
    };
    // A null delegate is passed because only the boolean result matters here.
    for (const Case& c : cases) EXPECT_EQ(social->handleOpenURL(c.url, nullptr), c.handled) << c.url;

    // A stale return (another request's state) leaves the open request waiting.
    auto open = share(SocialPlatform::QQ);
    // A return carrying another request's state is still claimed as social, returning true, but it
    // must not complete the share that is open.
    EXPECT_TRUE(social->handleOpenURL("tencent2316958403://share/?platform=qq&code=200&state=999", nullptr));
    EXPECT_TRUE(open->empty());
    EXPECT_TRUE(social->isBusy());
}
