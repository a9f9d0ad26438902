// The Alipay client stands for the Alipay application: a signed order is confirmed or cancelled
// by the person; a confirmed payment is first notified to the merchant's notify address, signed
// with Alipay's own key, and is paid only when the merchant takes it; the result comes back
// through the application's URL opening to the callback of the payment.

#include <gmock/gmock.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include "kit/foundation/Base64.h"
#include "kit/foundation/Config.h"
#include "kit/foundation/PercentEscape.h"
#include "kit/services/LocalAlipayService.h"
#include "kit/services/ReturnUrl.h"
#include "tests/services/AlipayMerchant.h"
#include "tests/services/ServicesFixture.h"

using namespace kit;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

std::string orderText(const std::string& notifyUrl) {
    return "partner=\"2088101568358171\"&seller_id=\"pay@shop.local\"&out_trade_no=\"1024\"&subject=\"Kelvora支付\""
           "&body=\"订单号: 20160501\"&total_fee=\"12.50\"&notify_url=\"" + notifyUrl + "\"";
}

// A merchant key of the test's own, whose public half Alipay keeps (the setting alipay.publickey).
EVP_PKEY* merchantKey() {
    static EVP_PKEY* key = EVP_RSA_gen(1024);
    return key;
}

// Alipay's own key, which signs its notifications to the merchant.
EVP_PKEY* providerKey() {
    static EVP_PKEY* key = EVP_RSA_gen(1024);
    return key;
}

std::string derText(unsigned char* der, int length) {
    std::string text = Base64::encode(std::string_view(reinterpret_cast<char*>(der), static_cast<std::size_t>(length)));
    OPENSSL_free(der);
    return text;
}

std::string providerPrivateKeyText() {
    PKCS8_PRIV_KEY_INFO* info = EVP_PKEY2PKCS8(providerKey());
    unsigned char* der = nullptr;
    int length = i2d_PKCS8_PRIV_KEY_INFO(info, &der);
    PKCS8_PRIV_KEY_INFO_free(info);
    return derText(der, length);
}

std::string publicKeyText() {
    unsigned char* der = nullptr;
    int length = i2d_PUBKEY(merchantKey(), &der);
    return derText(der, length);
}

// The order text signed with the merchant key, as the merchant's application sends it.
std::string signedOrder(const std::string& text) {
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    std::size_t length = 256;
    std::string signature(length, '\0');
    EVP_DigestSignInit(context, nullptr, EVP_sha1(), nullptr, merchantKey());
    EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &length,
                   reinterpret_cast<const unsigned char*>(text.data()), text.size());
    EVP_MD_CTX_free(context);
    signature.resize(length);
    return text + "&sign=\"" + PercentEscape::escape(Base64::encode(signature)) + "\"&sign_type=\"RSA\"";
}

class AlipayServiceTest : public servicestest::ServicesTest {
protected:
    void SetUp() override {
        servicestest::ServicesTest::SetUp();
        Config::shared().set("alipay.publickey", publicKeyText());
        Config::shared().set("alipay.provider.privatekey", providerPrivateKeyText());
        testOrderText = orderText(merchant.notifyUrl());
        testOrder = signedOrder(testOrderText);
    }
    void TearDown() override {
        Config::shared().set("alipay.provider.privatekey", "");
        servicestest::ServicesTest::TearDown();
    }

    // Pays the test's order (or another) and collects what reaches the payment's callback.
    std::shared_ptr<std::vector<Value>> pay() { return pay(testOrder); }
    std::shared_ptr<std::vector<Value>> pay(const std::string& order, const std::string& scheme = "zephrin") {
        auto results = std::make_shared<std::vector<Value>>();
        Services::alipay()->payOrder(order, scheme, [results](const Value& result) { results->push_back(result); });
        return results;
    }

    servicestest::AlipayMerchant merchant{providerKey()};
    std::string testOrderText;
    std::string testOrder;
};

}  // namespace

TEST_F(AlipayServiceTest, TheAnswerReturnsThroughTheApplicationToThePaymentCallback) {
    struct Case {
        const char* button;
        const char* status;
    };
    for (Case c : {Case{"确认支付", "9000"}, Case{"取消", "6001"}}) {
        auto router = routeReturns();
        auto results = pay();
        EXPECT_THAT(promptText(), HasSubstr("Kelvora支付"));
        EXPECT_THAT(promptText(), HasSubstr("¥12.50"));
        ASSERT_TRUE(AlertAnswer::byTitle(c.button));
        RunLoop::main().drain();

        ASSERT_EQ(results->size(), 1u) << c.button;
        EXPECT_EQ((*results)[0]["resultStatus"], Value(c.status));
        ASSERT_EQ(router->openedURLs.size(), 1u);
        EXPECT_EQ(router->openedURLs[0].rfind("zephrin://safepay/?", 0), 0u) << router->openedURLs[0];
        EXPECT_EQ(router->sources[0], LocalAlipayService::SourceApplication);
        EXPECT_TRUE(router->standbyResults.empty()) << "the payment's own callback answers";
        EXPECT_EQ(ServiceLog::shared().count("alipay.processOrderWithPaymentResult"), 1u);
        ServiceLog::shared().clear();
    }
}

TEST_F(AlipayServiceTest, APaidResultNamesTheOrderButNeverItsSignature) {
    auto router = routeReturns();
    auto results = pay();
    AlertAnswer::byTitle(LocalAlipayService::ConfirmTitle);

    std::string text = (*results)[0]["result"].stringValue();
    EXPECT_THAT(text, HasSubstr("out_trade_no=\"1024\""));
    EXPECT_THAT(text, HasSubstr("notify_url=\"" + merchant.notifyUrl() + "\""));
    EXPECT_THAT(text, HasSubstr("success=\"true\""));
    EXPECT_THAT(text, Not(HasSubstr("sign")));
    EXPECT_THAT(router->openedURLs[0], Not(HasSubstr("aBc")));
}

TEST_F(AlipayServiceTest, WithoutTheApplicationHandingTheUrlBackTheCallbackStillAnswersOnce) {
    auto results = pay();  // no application delegate routes the return
    AlertAnswer::byTitle(LocalAlipayService::CancelTitle);
    RunLoop::main().drain();
    ASSERT_EQ(results->size(), 1u);
    EXPECT_EQ((*results)[0]["resultStatus"], Value("6001"));
}

TEST_F(AlipayServiceTest, UnsignedOrdersFailAndASecondPaymentWaitsItsTurn) {
    auto router = routeReturns();
    const std::string unsignedOrders[] = {
        "partner=\"2088\"&out_trade_no=\"1\"&total_fee=\"1.00\"",                        // no signature
        "partner=\"2088\"&out_trade_no=\"1\"&total_fee=\"1.00\"&sign=\"x\"&sign_type=\"DSA\"",
        "partner=\"2088\"&total_fee=\"1.00\"&sign=\"x\"&sign_type=\"RSA\"",               // no trade number
        signedOrder("partner=\"2088\"&out_trade_no=\"1\"&total_fee=\"1.00\"").replace(29, 1, "2"),  // altered after signing
        testOrderText + "&sign=\"aBc%2B%2F%3D\"&sign_type=\"RSA\"",                           // not the merchant's
        "",
    };
    for (const std::string& order : unsignedOrders) {
        auto results = pay(order);
        EXPECT_EQ(AlertAnswer::frontmost(), nullptr) << order;
        RunLoop::main().drain();
        ASSERT_EQ(results->size(), 1u) << order;
        EXPECT_EQ((*results)[0]["resultStatus"], Value("4000")) << order;
    }

    auto first = pay();
    auto second = pay();
    RunLoop::main().drain();
    ASSERT_EQ(second->size(), 1u);
    EXPECT_EQ((*second)[0]["resultStatus"], Value("5000"));
    EXPECT_TRUE(first->empty());
    AlertAnswer::byTitle(LocalAlipayService::ConfirmTitle);
    EXPECT_EQ((*first)[0]["resultStatus"], Value("9000"));
}

TEST_F(AlipayServiceTest, AResultUrlWithoutAWaitingPaymentGoesToTheStandbyCallback) {
    auto alipay = Services::alipay();
    std::vector<Value> standby;
    auto keep = [&](const Value& result) { standby.push_back(result); };
    Value result = Value::dictionary({{"resultStatus", "9000"}, {"memo", "说明 & more"}, {"result", "x=\"1\""}});

    EXPECT_TRUE(alipay->processOrderWithPaymentResult(ReturnUrl::make("zephrin", "safepay", result), keep));
    ASSERT_EQ(standby.size(), 1u);
    EXPECT_EQ(standby[0], result);
    EXPECT_FALSE(alipay->processOrderWithPaymentResult("zephrin://other/?resultStatus=9000", keep));
    EXPECT_FALSE(alipay->processOrderWithPaymentResult("not a url", keep));
    EXPECT_EQ(standby.size(), 1u);
}

TEST_F(AlipayServiceTest, TheMerchantHearsOfAConfirmedPaymentFromAlipaysOwnSignature) {
    auto results = pay();
    EXPECT_TRUE(merchant.received().empty()) << "nothing is paid before the person confirms";
    AlertAnswer::byTitle(LocalAlipayService::ConfirmTitle);
    ASSERT_EQ(results->size(), 1u);
    EXPECT_EQ((*results)[0]["resultStatus"], Value("9000"));

    ASSERT_EQ(merchant.received().size(), 1u);
    EXPECT_TRUE(merchant.verified()[0]) << "signed with Alipay's key";
    auto notice = merchant.received()[0];
    EXPECT_EQ(notice["out_trade_no"], "1024");
    EXPECT_EQ(notice["total_fee"], "12.50");
    EXPECT_EQ(notice["trade_status"], "TRADE_SUCCESS");
    EXPECT_EQ(notice["seller_id"], "2088101568358171");
    EXPECT_EQ(notice["subject"], "Kelvora支付");
    EXPECT_FALSE(notice["trade_no"].empty());
}

TEST_F(AlipayServiceTest, APaymentTheMerchantDoesNotTakeFails) {
    auto router = routeReturns();
    merchant.answer("fail");
    auto refused = pay();
    AlertAnswer::byTitle(LocalAlipayService::ConfirmTitle);
    ASSERT_EQ(refused->size(), 1u);
    EXPECT_EQ((*refused)[0]["resultStatus"], Value("4000"));
    EXPECT_EQ(merchant.received().size(), 1u);

    Config::shared().set("alipay.provider.privatekey", "");
    auto unsignable = pay();
    AlertAnswer::byTitle(LocalAlipayService::ConfirmTitle);
    ASSERT_EQ(unsignable->size(), 1u);
    EXPECT_EQ((*unsignable)[0]["resultStatus"], Value("4000")) << "without Alipay's key nothing can be notified";
    EXPECT_EQ(merchant.received().size(), 1u);
}
