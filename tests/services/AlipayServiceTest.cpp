// The Alipay client stands for the Alipay application: a signed order is confirmed or cancelled
// by the person; a confirmed payment goes to Alipay (its stand-in on a local shop server), which
// notifies the shop, and is paid only when the shop took it; the result comes back through the
// application's URL opening to the callback of the payment.

#include <gmock/gmock.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include "kit/foundation/Base64.h"
#include "kit/foundation/Config.h"
#include "kit/foundation/PercentEscape.h"
#include "kit/services/LocalAlipayService.h"
#include "kit/services/ReturnUrl.h"
#include "shopserver/Database.h"
#include "shopserver/ShopServer.h"
#include "tests/services/ServicesFixture.h"

using namespace kit;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Fields are quoted key="value" pairs joined by &. out_trade_no and total_fee match order 1024 and
// its amount 12.50 inserted in SetUp, and notify_url points at the shop's pay/notify path.
std::string orderText(const std::string& notifyUrl) {
    return "partner=\"2088101568358171\"&seller_id=\"pay@shop.local\"&out_trade_no=\"1024\"&subject=\"Kelvora支付\""
           "&body=\"订单号: 20160501\"&total_fee=\"12.50\"&notify_url=\"" + notifyUrl + "\"";
}

// A merchant key of the test's own, whose public half Alipay keeps (the setting alipay.publickey).
EVP_PKEY* merchantKey() {
    // Generated once per process in a function-local static, so every signature and the public key
    // stored in the config come from the same key pair.
    static EVP_PKEY* key = EVP_RSA_gen(1024);
    return key;
}

// Takes over the buffer OpenSSL allocated: it is Base64-encoded and then freed here, so callers
// must not free der themselves.
std::string derText(unsigned char* der, int length) {
    std::string text = Base64::encode(std::string_view(reinterpret_cast<char*>(der), static_cast<std::size_t>(length)));
    OPENSSL_free(der);
    return text;
}

std::string publicKeyText() {
    unsigned char* der = nullptr;
    // With der starting as null, i2d_PUBKEY allocates the DER buffer itself and returns its
    // length.
    int length = i2d_PUBKEY(merchantKey(), &der);
    return derText(der, length);
}

// The order text signed with the merchant key, as the merchant's application sends it.
std::string signedOrder(const std::string& text) {
    // Signs with SHA-1 over RSA. The 256 bytes are room for the signature, and EVP_DigestSign
    // writes the real length back; for this 1024-bit key that is 128 bytes, and the string is cut
    // to it.
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    std::size_t length = 256;
    std::string signature(length, '\0');
    EVP_DigestSignInit(context, nullptr, EVP_sha1(), nullptr, merchantKey());
    EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &length,
                   reinterpret_cast<const unsigned char*>(text.data()), text.size());
    EVP_MD_CTX_free(context);
    signature.resize(length);
    // The Base64 signature is percent-escaped so its +, / and = survive inside the order text.
    // sign and sign_type come after the signed fields and are not themselves signed.
    return text + "&sign=\"" + PercentEscape::escape(Base64::encode(signature)) + "\"&sign_type=\"RSA\"";
}

class AlipayServiceTest : public servicestest::ServicesTest {
protected:
    // The shop starts on a free port (0), and only after that is its base address known for the
    // gateway setting. The inserted user and order give the payment an order 1024 of 12.50 to be
    // paid against.
    void SetUp() override {
        servicestest::ServicesTest::SetUp();
        Config::shared().set("alipay.publickey", publicKeyText());
        Config::shared().set("alipay.partner", "2088101568358171");
        ASSERT_TRUE(shop.start(0));
        Config::shared().set("alipay.gateway", shop.baseAddress() + "alipay/pay");
        shop.database().exec("INSERT INTO users (id, mobile, password_hash) VALUES (7, '13800000007', 'x');"
                             "INSERT INTO orders (id, user_id, order_sn, amount) VALUES (1024, 7, 'KV1024', '12.50');");
        // Depends on notifyUrl, so it can only be built once the shop has started.
        testOrderText = orderText(notifyUrl());
        testOrder = signedOrder(testOrderText);
    }
    // The gateway is emptied so the shared config keeps no address of a stopped server into the
    // next test.
    void TearDown() override {
        Config::shared().set("alipay.gateway", "");
        shop.stop();
        servicestest::ServicesTest::TearDown();
    }

    std::string notifyUrl() const { return shop.baseAddress() + "pay/notify"; }
    // The tests expect this to read 10 before a payment and 20 once the shop has taken it.
    long long orderState() {
        return shop.database().queryOne("SELECT state FROM orders WHERE id = 1024")["state"].integerValue();
    }
    long long payments() { return shop.database().queryOne("SELECT COUNT(*) AS n FROM order_payments")["n"].integerValue(); }

    // Pays the test's order (or another) and collects what reaches the payment's callback.
    std::shared_ptr<std::vector<Value>> pay() { return pay(testOrder); }
    // The callback captures a shared vector, so the results outlive this call and fill on a later
    // loop turn; the scheme is the one the result URL comes back through.
    std::shared_ptr<std::vector<Value>> pay(const std::string& order, const std::string& scheme = "zephrin") {
        auto results = std::make_shared<std::vector<Value>>();
        Services::alipay()->payOrder(order, scheme, [results](const Value& result) { results->push_back(result); });
        return results;
    }

    // Turns the loop until the payment has been answered (Alipay answers on a later turn).
    static bool answered(const std::shared_ptr<std::vector<Value>>& results) {
        // Returns false when the limit of 60 given to runUntil runs out, so callers assert on it
        // instead of reading an empty vector.
        return RunLoop::main().runUntil([&] { return !results->empty(); }, 60);
    }

    shop::ShopServer shop;  // Alipay's stand-in and the merchant's shop
    std::string testOrderText;
    std::string testOrder;
};

}  // namespace

TEST_F(AlipayServiceTest, TheAnswerReturnsThroughTheApplicationToThePaymentCallback) {
    struct Case {
        const char* button;
        const char* status;
    };
    // Each pass gets a fresh router and payment, and the service log is cleared at the end so the
    // count of one holds for the second case too.
    for (Case c : {Case{"取消", "6001"}, Case{"确认支付", "9000"}}) {
        auto router = routeReturns();
        auto results = pay();
        EXPECT_THAT(promptText(), HasSubstr("Kelvora支付"));
        EXPECT_THAT(promptText(), HasSubstr("¥12.50"));
        ASSERT_TRUE(AlertAnswer::byTitle(c.button));
        ASSERT_TRUE(answered(results));
        RunLoop::main().drain();

        ASSERT_EQ(results->size(), 1u) << c.button;
        EXPECT_EQ((*results)[0]["resultStatus"], Value(c.status));
        ASSERT_EQ(router->openedURLs.size(), 1u);
        // rfind starting at position 0 can only match at the beginning, so this checks that the
        // URL starts with the scheme and the safepay path.
        EXPECT_EQ(router->openedURLs[0].rfind("zephrin://safepay/?", 0), 0u) << router->openedURLs[0];
        EXPECT_EQ(router->sources[0], LocalAlipayService::SourceApplication);
        // The standby results stay empty because the waiting payment's own callback took the
        // result.
        EXPECT_TRUE(router->standbyResults.empty()) << "the payment's own callback answers";
        EXPECT_EQ(ServiceLog::shared().count("alipay.processOrderWithPaymentResult"), 1u);
        ServiceLog::shared().clear();
    }
}

TEST_F(AlipayServiceTest, APaidResultNamesTheOrderButNeverItsSignature) {
    auto router = routeReturns();
    auto results = pay();
    AlertAnswer::byTitle(LocalAlipayService::ConfirmTitle);
    ASSERT_TRUE(answered(results));

    // The result echoes the order's fields and success="true", but no field named sign, so neither
    // the signature nor its type reaches the callback.
    std::string text = (*results)[0]["result"].stringValue();
    EXPECT_THAT(text, HasSubstr("out_trade_no=\"1024\""));
    EXPECT_THAT(text, HasSubstr("notify_url=\"" + notifyUrl() + "\""));
    EXPECT_THAT(text, HasSubstr("success=\"true\""));
    EXPECT_THAT(text, Not(HasSubstr("sign")));
    EXPECT_THAT(router->openedURLs[0], Not(HasSubstr("aBc")));
}

TEST_F(AlipayServiceTest, WithoutTheApplicationHandingTheUrlBackTheCallbackStillAnswersOnce) {
    // With no router set up, the cancel answer still reaches the callback once the loop drains,
    // and only once.
    auto results = pay();  // no application delegate routes the return
    AlertAnswer::byTitle(LocalAlipayService::CancelTitle);
    RunLoop::main().drain();
    ASSERT_EQ(results->size(), 1u);
    EXPECT_EQ((*results)[0]["resultStatus"], Value("6001"));
}

TEST_F(AlipayServiceTest, UnsignedOrdersFailAndASecondPaymentWaitsItsTurn) {
    auto router = routeReturns();
    // Each of these is refused with 4000 before any prompt: no signature, a type other than RSA,
    // no trade number, a field changed after signing, a signature made with some other key, and an
    // empty order.
    const std::string unsignedOrders[] = {
        "partner=\"2088\"&out_trade_no=\"1\"&total_fee=\"1.00\"",                        // no signature
        "partner=\"2088\"&out_trade_no=\"1\"&total_fee=\"1.00\"&sign=\"x\"&sign_type=\"DSA\"",
        "partner=\"2088\"&total_fee=\"1.00\"&sign=\"x\"&sign_type=\"RSA\"",               // no trade number
        signedOrder("partner=\"2088\"&out_trade_no=\"1\"&total_fee=\"1.00\"").replace(29, 1, "2"),  // altered after signing
        testOrderText + "&sign=\"aBc%2B%2F%3D\"&sign_type=\"RSA\"",                           // not the merchant's
        "",
    };
    // No frontmost alert means the person is never asked about a refused order.
    for (const std::string& order : unsignedOrders) {
        auto results = pay(order);
        EXPECT_EQ(AlertAnswer::frontmost(), nullptr) << order;
        RunLoop::main().drain();
        ASSERT_EQ(results->size(), 1u) << order;
        EXPECT_EQ((*results)[0]["resultStatus"], Value("4000")) << order;
    }

    // While the first payment waits at its prompt, the second is answered 5000 on the next turn.
    // The first stays pending until it is confirmed, and then gets 9000.
    auto first = pay();
    auto second = pay();
    RunLoop::main().drain();
    ASSERT_EQ(second->size(), 1u);
    EXPECT_EQ((*second)[0]["resultStatus"], Value("5000"));
    EXPECT_TRUE(first->empty());
    AlertAnswer::byTitle(LocalAlipayService::ConfirmTitle);
    ASSERT_TRUE(answered(first));
    EXPECT_EQ((*first)[0]["resultStatus"], Value("9000"));
}

// With no payment waiting, a safepay URL for the scheme hands its decoded result to the given
// callback. The memo's ampersand and the quoted result survive the round trip through
// ReturnUrl::make. Another host, or text that is not a URL, returns false and calls nothing.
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

// After confirmation the shop's tables hold the trade: the state moves from 10 to 20, the trade
// row has the order number, the fee and TRADE_SUCCESS, and the payment row's transaction id equals
// the trade number.
TEST_F(AlipayServiceTest, AConfirmedPaymentIsMadeByAlipayAndTakenByTheShop) {
    auto results = pay();
    EXPECT_EQ(orderState(), 10) << "nothing is paid before the person confirms";
    AlertAnswer::byTitle(LocalAlipayService::ConfirmTitle);
    ASSERT_TRUE(answered(results));
    ASSERT_EQ(results->size(), 1u);
    EXPECT_EQ((*results)[0]["resultStatus"], Value("9000"));

    EXPECT_EQ(orderState(), 20);
    Value trade = shop.database().queryOne("SELECT trade_no, out_trade_no, total_fee, state FROM alipay_trades");
    EXPECT_EQ(trade["out_trade_no"], Value("1024"));
    EXPECT_EQ(trade["total_fee"], Value("12.50"));
    EXPECT_EQ(trade["state"], Value("TRADE_SUCCESS"));
    EXPECT_EQ(shop.database().queryOne("SELECT transaction_id FROM order_payments")["transaction_id"], trade["trade_no"]);
}

TEST_F(AlipayServiceTest, APaymentTheShopDoesNotTakeFails) {
    auto router = routeReturns();
    // With state 0 the shop does not take the notification, so the payment answers 4000 and no
    // payment row is written.
    shop.database().run("UPDATE orders SET state = 0 WHERE id = 1024");  // cancelled meanwhile
    auto refused = pay();
    AlertAnswer::byTitle(LocalAlipayService::ConfirmTitle);
    ASSERT_TRUE(answered(refused));
    ASSERT_EQ(refused->size(), 1u);
    EXPECT_EQ((*refused)[0]["resultStatus"], Value("4000"));
    EXPECT_EQ(payments(), 0);

    shop.database().run("UPDATE orders SET state = 10 WHERE id = 1024");
    // With the gateway empty the answer arrives without the loop turning, which is why the size is
    // checked straight after the alert is answered.
    Config::shared().set("alipay.gateway", "");
    auto nowhere = pay();
    AlertAnswer::byTitle(LocalAlipayService::ConfirmTitle);
    ASSERT_EQ(nowhere->size(), 1u);
    EXPECT_EQ((*nowhere)[0]["resultStatus"], Value("4000")) << "without Alipay nothing can be paid";
    EXPECT_EQ(orderState(), 10);
}
