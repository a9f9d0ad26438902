// The WeChat client stands for the WeChat application: a payment request is confirmed or
// cancelled by the person and comes back as a URL that the application hands to handleOpenURL,
// which gives the delegate the payment response.

#include <gmock/gmock.h>

#include "kit/foundation/Config.h"
#include "kit/foundation/RunLoop.h"
#include "kit/services/LocalWechatService.h"
#include "tests/services/ServicesFixture.h"
#include "tests/support/OtherHostServer.h"

using namespace kit;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

constexpr const char* kAppId = "wx4c1f97e2d05b6a38";
constexpr const char* kApiKey = "192006250b4c09247ec02edce69f6a2d";

WechatPayReq payRequest() {
    WechatPayReq request;
    request.openId = kAppId;
    request.partnerId = "1230000109";
    request.prepayId = "wx201410272009395522657a690389285100";
    request.nonceStr = "5K8264ILTKCH16CQ2502SI8ZNMTM67VS";
    request.timeStamp = 1412000000;
    request.package = "Sign=WXPay";
    // MD5 of the six fields and the merchant key kApiKey, by md5sum.
    request.sign = "E2B633BFCD6A53C83284F55D96DD216F";
    return request;
}

class WechatServiceTest : public servicestest::ServicesTest {
protected:
    void SetUp() override {
        servicestest::ServicesTest::SetUp();
        Config::shared().set("wxpay.key", kApiKey);
        Config::shared().set("wxpay.endpoint", "");
    }

    std::shared_ptr<LocalWechatService> wechat = Services::local<LocalWechatService>(Services::wechat());
};

// Collects every response, of any kind.
class Responses : public WechatApiDelegate {
public:
    void onResp(const WechatBaseResp& response) override {
        auto pay = dynamic_cast<const WechatPayResp*>(&response);
        codes.push_back(pay ? pay->errCode : 999);
    }
    std::vector<int> codes;
};

}  // namespace

TEST_F(WechatServiceTest, TheAnswerReturnsAsAPaymentResponseThroughTheApplication) {
    struct Case {
        const char* button;
        int errCode;
    };
    // Without WeChat Pay's address (wxpay.endpoint) nobody can take a confirmed payment: refused,
    // as Alipay's client refuses without its gateway. WeChat Pay's own answers are the ordering
    // tests' (against the shop server's stand-in).
    for (Case c : {Case{"确认支付", WXErrCodeCommon}, Case{"取消", WXErrCodeUserCancel}}) {
        auto router = routeReturns();
        ASSERT_TRUE(wechat->sendReq(payRequest()));
        EXPECT_EQ(promptText(), "微信支付|确认支付？");
        ASSERT_TRUE(AlertAnswer::byTitle(c.button));

        EXPECT_THAT(router->payCodes, ElementsAre(c.errCode)) << c.button;
        ASSERT_EQ(router->openedURLs.size(), 1u);
        EXPECT_EQ(router->openedURLs[0].rfind(std::string(kAppId) + "://pay/?", 0), 0u) << router->openedURLs[0];
        EXPECT_EQ(router->sources[0], LocalWechatService::SourceApplication);
        EXPECT_TRUE(router->standbyResults.empty());
        EXPECT_FALSE(wechat->isPaying());
    }
    EXPECT_THAT(allLogText(), HasSubstr("no WeChat Pay endpoint is configured"));
}

// An answer of "paid" is believed, so WeChat Pay is asked only over https or on this machine: an
// endpoint on another host over plain http is asked neither the amount nor the payment.
TEST_F(WechatServiceTest, AnEndpointOnAnotherHostOverPlainHttpIsNeverAsked) {
    const std::string paid = "<xml><return_code><![CDATA[SUCCESS]]></return_code><result_code><![CDATA[SUCCESS]]></result_code>"
                             "<total_fee><![CDATA[53]]></total_fee></xml>";
    OtherHostServer other({{"/pay/apporder", paid}, {"/pay/apppay", paid}});
    ASSERT_TRUE(other.listening());
    Config::shared().set("wxpay.endpoint", other.url("/pay/unifiedorder"));
    auto router = routeReturns();
    ASSERT_TRUE(wechat->sendReq(payRequest()));
    ASSERT_TRUE(RunLoop::main().runUntil([] { return AlertAnswer::frontmost() != nullptr; }, 60));
    ASSERT_TRUE(AlertAnswer::byTitle("确认支付"));
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return !router->payCodes.empty(); }, 60));

    EXPECT_THAT(router->payCodes, ElementsAre(WXErrCodeCommon));
    EXPECT_EQ(other.asked(), 0);
}

TEST_F(WechatServiceTest, NotInstalledOrTooOldTakesNoRequest) {
    wechat->setApiSupported(false);
    EXPECT_TRUE(wechat->isWXAppInstalled());
    EXPECT_FALSE(wechat->isWXAppSupportApi());
    EXPECT_FALSE(wechat->sendReq(payRequest()));

    wechat->setApiSupported(true);
    wechat->setInstalled(false);
    EXPECT_FALSE(wechat->isWXAppInstalled());
    EXPECT_FALSE(wechat->isWXAppSupportApi());
    EXPECT_FALSE(wechat->sendReq(payRequest()));
    EXPECT_EQ(AlertAnswer::frontmost(), nullptr);
    EXPECT_EQ(ServiceLog::shared().count("wechat.sendReq"), 2u);
}

TEST_F(WechatServiceTest, IncompleteRequestsFailWithoutAConfirmAndOnlyOneRequestAtATime) {
    auto router = routeReturns();
    WechatPayReq noPrepay = payRequest();
    noPrepay.prepayId.clear();
    EXPECT_TRUE(wechat->sendReq(noPrepay));
    EXPECT_EQ(AlertAnswer::frontmost(), nullptr);
    RunLoop::main().drain();
    EXPECT_THAT(router->payCodes, ElementsAre(WXErrCodeCommon));

    WechatPayReq altered = payRequest();  // signed for another time
    altered.timeStamp += 1;
    EXPECT_TRUE(wechat->sendReq(altered));
    EXPECT_EQ(AlertAnswer::frontmost(), nullptr) << "a sign that does not hold gets no confirm screen";
    RunLoop::main().drain();
    EXPECT_THAT(router->payCodes, ElementsAre(WXErrCodeCommon, WXErrCodeCommon));

    WechatPayReq noAppId = payRequest();
    noAppId.openId.clear();
    EXPECT_FALSE(wechat->sendReq(noAppId)) << "WeChat could not return without the application id";

    EXPECT_TRUE(wechat->sendReq(payRequest()));
    EXPECT_FALSE(wechat->sendReq(payRequest()));
}

TEST_F(WechatServiceTest, OnlyReadablePaymentUrlsBecomeResponses) {
    struct Case {
        std::string url;
        bool handled;
        std::vector<int> codes;
    };
    const std::string base = std::string(kAppId) + "://pay/?returnKey=k";
    const Case cases[] = {
        {base + "&ret=0", true, {0}},
        {base + "&ret=-2", true, {-2}},
        {base, true, {WXErrCodeCommon}},           // no result: never paid
        {base + "&ret=-", true, {WXErrCodeCommon}},
        {base + "&ret=0x", true, {WXErrCodeCommon}},
        {std::string(kAppId) + "://oauth/?code=1", false, {}},
        {"zephrin://safepay/?ret=0", false, {}},
        {"pay", false, {}},
    };
    for (const Case& c : cases) {
        Responses responses;
        EXPECT_EQ(wechat->handleOpenURL(c.url, &responses), c.handled) << c.url;
        EXPECT_EQ(responses.codes, c.codes) << c.url;
    }
    EXPECT_TRUE(wechat->handleOpenURL(base + "&ret=0", nullptr)) << "no delegate is no crash";
}
