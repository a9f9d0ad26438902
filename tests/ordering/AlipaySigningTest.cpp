// The Alipay order text and its signature, checked by the openssl program with a key pair made
// at test time.

#include <gmock/gmock.h>

#include <filesystem>

#include "kit/foundation/Base64.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/Paths.h"
#include "kit/foundation/PercentEscape.h"
#include "ordering/Order.h"
#include "ordering/RSADataSigner.h"
#include "tests/ordering/OpenSslTool.h"
#include "tests/support/TempHome.h"

using namespace kelvora;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

Order fullOrder() {
    Order order;
    order.partner = "2088102175236014";
    order.seller = "pay@kelvora.example";
    order.tradeNO = "3000000000";
    order.productName = "Kelvora支付";
    order.productDescription = "订单号: 201605011234";
    order.amount = "0.53";
    order.notifyURL = "http://127.0.0.1/notify?a=1&b=2";
    order.service = "mobile.securitypay.pay";
    order.paymentType = "1";
    order.inputCharset = "utf-8";
    order.itBPay = "30m";
    order.showUrl = "m.alipay.com";
    return order;
}

class AlipaySigningTest : public ::testing::Test {
protected:
    AlipaySigningTest() {
        kit::Log::setSink([this](const std::string& line) { log += line + "\n"; });
    }
    ~AlipaySigningTest() override { kit::Log::setSink(nullptr); }

    TempHome home;
    OpenSslTool openssl;
    std::string log;
};

}  // namespace

TEST_F(AlipaySigningTest, OrderTextListsTheSetFieldsInTheirOrderUnescaped) {
    Order withoutPartner = fullOrder();
    withoutPartner.partner.reset();
    Order withoutTrade = fullOrder();
    withoutTrade.tradeNO.reset();
    Order signingDate = fullOrder();
    signingDate.rsaDate = "2016-05-01 12:00:00";
    signingDate.appID = "2016";
    struct Case {
        Order order;
        std::string text;
    };
    const std::string tail = "&subject=\"Kelvora支付\"&body=\"订单号: 201605011234\"&total_fee=\"0.53\""
                             "&notify_url=\"http://127.0.0.1/notify?a=1&b=2\"&service=\"mobile.securitypay.pay\""
                             "&payment_type=\"1\"&_input_charset=\"utf-8\"&it_b_pay=\"30m\"&show_url=\"m.alipay.com\"";
    for (const Case& c : {
             Case{fullOrder(), "partner=\"2088102175236014\"&seller_id=\"pay@kelvora.example\"&out_trade_no=\"3000000000\"" + tail},
             Case{withoutPartner, "&seller_id=\"pay@kelvora.example\"&out_trade_no=\"3000000000\"" + tail},
             Case{withoutTrade, "partner=\"2088102175236014\"&seller_id=\"pay@kelvora.example\"" + tail},
             Case{signingDate, "partner=\"2088102175236014\"&seller_id=\"pay@kelvora.example\"&out_trade_no=\"3000000000\"" +
                                   tail + "&sign_date=\"2016-05-01 12:00:00\"&app_id=\"2016\""},
             Case{Order(), ""},
         }) {
        EXPECT_EQ(c.order.description(), c.text);
    }
}

TEST_F(AlipaySigningTest, ValuesThatCannotStandBetweenQuotesAreTold) {
    EXPECT_TRUE(Order::validText("订单号: 2016 & <b>"));
    for (const std::string& bad : {std::string("a\"b"), std::string("a\nb"), std::string("a\tb"), std::string("a\0b", 3),
                                  std::string("a\x7f")}) {
        EXPECT_FALSE(Order::validText(bad)) << bad;
    }
}

TEST_F(AlipaySigningTest, KeyBecomesPemWithLinesOf79WhateverItsLineBreaks) {
    std::string key = openssl.privateKeyText();
    ASSERT_GT(key.size(), 800u);
    std::string pem = RSADataSigner::formatPrivateKey(key);
    EXPECT_EQ(pem.rfind("-----BEGIN PRIVATE KEY-----\n", 0), 0u);
    EXPECT_EQ(pem.substr(pem.size() - 26), "\n-----END PRIVATE KEY-----");
    std::istringstream lines(pem);
    std::string line;
    std::getline(lines, line);
    std::size_t bodyLines = 0;
    std::string body;
    while (std::getline(lines, line) && line.rfind("-----", 0) != 0) {
        body += line;
        if (body.size() < key.size()) {
            EXPECT_EQ(line.size(), 79u);
        }
        ++bodyLines;
    }
    EXPECT_EQ(body, key);
    EXPECT_EQ(bodyLines, (key.size() + 78) / 79);
    EXPECT_TRUE(openssl.checksPrivateKey(pem + "\n"));

    std::string broken = key;
    broken.insert(64, "\r\n");
    broken.insert(200, "\n");
    EXPECT_EQ(RSADataSigner::formatPrivateKey(broken), pem);
}

TEST_F(AlipaySigningTest, SignatureIsTheProgramsOwnAndVerifiesOverTheExactUtf8Text) {
    std::string text = fullOrder().description();
    std::optional<std::string> escaped = makeRSADataSigner(openssl.privateKeyText())->signString(text);
    ASSERT_TRUE(escaped);
    EXPECT_EQ(escaped->find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789%"),
              std::string::npos);
    std::string base64 = kit::PercentEscape::unescape(*escaped);
    EXPECT_EQ(base64.size(), 172u);
    EXPECT_EQ(base64.back(), '=');
    EXPECT_EQ(RSADataSigner::urlEncodedString(base64), *escaped);
    std::optional<kit::Bytes> raw = kit::Base64::decode(base64);
    ASSERT_TRUE(raw);
    std::string signature(raw->begin(), raw->end());
    EXPECT_EQ(signature.size(), 128u);
    EXPECT_EQ(signature, openssl.signWithProgram(text)) << "PKCS#1 v1.5 is deterministic";
    EXPECT_TRUE(openssl.verifiesWithProgram(text, signature));
    EXPECT_FALSE(openssl.verifiesWithProgram(text + " ", signature));
    EXPECT_EQ(RSADataSigner::urlEncodedString("+/="), "%2B%2F%3D");
}

TEST_F(AlipaySigningTest, UnusableKeysSignNothingAndNoKeyReachesDiskOrLog) {
    std::string key = openssl.privateKeyText();
    std::string ecKey = OpenSslTool::run("openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 2>/dev/null"
                                         " | grep -v -- -----");
    ecKey.erase(std::remove(ecKey.begin(), ecKey.end(), '\n'), ecKey.end());
    ASSERT_FALSE(ecKey.empty());
    struct Case {
        std::string key;
        bool unreadable;
    };
    for (const Case& c : {Case{"", true}, Case{"garbage", true}, Case{key.substr(0, key.size() / 2), true},
                          Case{ecKey, false}}) {
        log.clear();
        EXPECT_FALSE(makeRSADataSigner(c.key)->signString("partner=\"1\""));
        EXPECT_EQ(log.find("rsa_private read error : private key is NULL") != std::string::npos, c.unreadable) << log;
    }
    EXPECT_TRUE(makeRSADataSigner(key)->signString("partner=\"1\""));
    EXPECT_THAT(log, Not(HasSubstr(key.substr(0, 40))));
    std::error_code ignored;
    EXPECT_FALSE(std::filesystem::exists(kit::Paths::documents() + "/AlixPay-RSAPrivateKey", ignored));
}
