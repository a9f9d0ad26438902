// Alipay's stand-in on the shop server: the payment of a merchant's signed order string records a
// trade and notifies the shop's own notify address, signed with Alipay's key from the server's data
// folder; the shop pays its order only when the trade query confirms it. Order strings are signed
// here by the openssl program.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "kit/foundation/AlipayNotice.h"
#include "kit/foundation/Base64.h"
#include "kit/foundation/Config.h"
#include "kit/foundation/PercentEscape.h"
#include "shopserver/Database.h"
#include "tests/ordering/OpenSslTool.h"
#include "tests/shopserver/ListeningCounter.h"
#include "tests/shopserver/ShopServerFixture.h"

using kit::Value;

namespace {

constexpr const char* kPartner = "2088102175236014";

class AlipayActionsTest : public shoptest::ShopServerFixture {
protected:
    void SetUp() override {
        ShopServerFixture::SetUp();
        kit::Config::shared().set("alipay.partner", kPartner);
        kit::Config::shared().set("alipay.publickey", merchant.publicKeyText());
        server->database().exec("INSERT INTO users (id, mobile, password_hash) VALUES (7, '13800000007', 'x');"
                                "INSERT INTO orders (id, user_id, order_sn, amount) VALUES (77, 7, 'KV77', '144.35');"
                                "INSERT INTO orders (id, user_id, order_sn, amount) VALUES (80, 7, 'KV80', '9.90');");
    }

    std::string notifyUrl() const { return server->baseAddress() + "pay/notify"; }
    std::string orderText(const std::string& tradeNo = "77", const std::string& amount = "144.35",
                          const std::string& body = "订单号: KV77", const std::string& notify = "") const {
        return std::string("partner=\"") + kPartner + "\"&seller_id=\"pay@kelvora.example\"&out_trade_no=\"" + tradeNo +
               "\"&subject=\"Kelvora支付\"&body=\"" + body + "\"&total_fee=\"" + amount + "\"&notify_url=\"" +
               (notify.empty() ? notifyUrl() : notify) +
               "\"&service=\"mobile.securitypay.pay\"&payment_type=\"1\"&_input_charset=\"utf-8\"&it_b_pay=\"30m\"";
    }
    // Signed by the openssl program with the key given, as the merchant's application signs.
    static std::string signedBy(OpenSslTool& key, const std::string& text) {
        std::string signature = kit::Base64::encode(std::string_view(key.signWithProgram(text)));
        return text + "&sign=\"" + kit::PercentEscape::escape(signature) + "\"&sign_type=\"RSA\"";
    }
    Value pay(const std::string& orderString) {
        auto result = client->Post("/alipay/pay", orderString, "text/plain");
        return result ? kit::AlipayNotice::parseForm(result->body) : Value();
    }
    long long state(int orderId) {
        return server->database().queryOne("SELECT state FROM orders WHERE id = ?", {orderId})["state"].integerValue();
    }
    long long count(const char* table) {
        return server->database().queryOne(std::string("SELECT COUNT(*) AS n FROM ") + table)["n"].integerValue();
    }

    OpenSslTool merchant;  // the merchant's key pair, which the application holds
    OpenSslTool other;     // a key that is nobody's
};

}  // namespace

TEST_F(AlipayActionsTest, ASignedOrderIsPaidOnceAndTheShopMarksItsOrderPaid) {
    Value paid = pay(signedBy(merchant, orderText()));
    ASSERT_EQ(paid["code"], Value("10000")) << paid["sub_msg"].stringValue();
    EXPECT_EQ(state(77), 20);
    Value taken = server->database().queryOne("SELECT provider, transaction_id, order_id, amount_fen FROM order_payments");
    EXPECT_EQ(taken["provider"], Value("alipay"));
    EXPECT_EQ(taken["transaction_id"], paid["trade_no"]);
    EXPECT_EQ(taken["order_id"].integerValue(), 77);
    EXPECT_EQ(taken["amount_fen"].integerValue(), 14435);

    Value again = pay(signedBy(merchant, orderText()));
    EXPECT_EQ(again["sub_code"], Value("ACQ.TRADE_HAS_SUCCESS"));
    EXPECT_EQ(count("order_payments"), 1);
    EXPECT_EQ(count("alipay_trades"), 1);
}

TEST_F(AlipayActionsTest, OrdersAlipayDoesNotTakeAreNeitherRecordedNorNotified) {
    shoptest::ListeningCounter elsewhere;
    std::string text = orderText();
    std::string altered = signedBy(merchant, text);
    altered.replace(altered.find("144.35"), 6, "144.36");
    struct Case {
        const char* what;
        std::string order;
    };
    for (const Case& c : {
             Case{"unsigned", text},
             Case{"signed with a key that is not the merchant's", signedBy(other, text)},
             Case{"changed after signing", altered},
             Case{"another partner", signedBy(merchant, std::string(text).replace(text.find(kPartner), 16, "2088000000000001"))},
             Case{"a notify address elsewhere", signedBy(merchant, orderText("77", "144.35", "订单号: KV77", elsewhere.address()))},
             Case{"another host", signedBy(merchant, orderText("77", "144.35", "订单号: KV77", "http://192.0.2.1/pay/notify"))},
             Case{"one of the shop's actions", signedBy(merchant, orderText("77", "144.35", "订单号: KV77",
                                                                            server->baseAddress() + "index.php"))},
             Case{"a body that would cut into other fields",
                  signedBy(merchant, orderText("77", "144.35", "订单号: KV77&out_trade_no=80&total_fee=9.90"))},
             Case{"nothing to pay", signedBy(merchant, orderText("77", "0.00"))},
             Case{"three decimals", signedBy(merchant, orderText("77", "144.350"))},
         }) {
        Value refused = pay(c.order);
        EXPECT_EQ(refused["code"], Value("40004")) << c.what;
        EXPECT_FALSE(refused["sub_msg"].stringValue().empty()) << c.what;
    }
    EXPECT_EQ(count("alipay_trades"), 0);
    EXPECT_EQ(elsewhere.connections(), 0) << "nothing is sent where the client points";
    EXPECT_EQ(state(77), 10);
}

TEST_F(AlipayActionsTest, APaymentTheShopRefusesIsClosedAndNotMade) {
    struct Case {
        const char* what;
        std::string order;
    };
    for (const Case& c : {Case{"one fen", signedBy(merchant, orderText("77", "0.01"))},
                          Case{"an order the shop does not have", signedBy(merchant, orderText("79", "9.90"))}}) {
        Value refused = pay(c.order);
        EXPECT_EQ(refused["sub_code"], Value("ACQ.MERCHANT_NOT_ACKNOWLEDGED")) << c.what;
    }
    EXPECT_EQ(server->database().queryOne("SELECT COUNT(*) AS n FROM alipay_trades WHERE state = 'TRADE_CLOSED'")["n"].integerValue(), 2);
    EXPECT_EQ(state(77), 10);
    EXPECT_EQ(count("order_payments"), 0);
}

// A notice signed with any key an installation holds, or Alipay's key over a trade it never made
// or made for another order, marks nothing paid.
TEST_F(AlipayActionsTest, NoticesAClientCanMakeMarkNothingPaid) {
    Value paid = pay(signedBy(merchant, orderText("77")));
    ASSERT_EQ(paid["code"], Value("10000"));
    std::string tradeNo = paid["trade_no"].stringValue();
    auto notice = [](const std::string& trade) {
        return Value::dictionary({{"out_trade_no", "80"}, {"total_fee", "9.90"}, {"trade_status", "TRADE_SUCCESS"},
                                  {"trade_no", trade}, {"notify_id", "1"}});
    };
    struct Case {
        const char* what;
        Value form;
    };
    const std::string& alipayKey = server->alipayProviderKey();
    for (const Case& c : {Case{"the merchant's key", kit::AlipayNotice::sign(notice(tradeNo), merchant.privateKeyText())},
                          Case{"Alipay's key, another order's trade", kit::AlipayNotice::sign(notice(tradeNo), alipayKey)},
                          Case{"Alipay's key, no trade",
                               kit::AlipayNotice::sign(notice("2026010100000000000000000001"), alipayKey)}}) {
        ASSERT_FALSE(c.form.isNil()) << c.what;
        auto answer = client->Post("/pay/notify", kit::AlipayNotice::formBody(c.form), "application/x-www-form-urlencoded");
        ASSERT_TRUE(answer) << c.what;
        EXPECT_EQ(answer->body, "fail") << c.what;
    }
    EXPECT_EQ(state(80), 10);
    EXPECT_EQ(count("order_payments"), 1);
}

TEST_F(AlipayActionsTest, AlipaysKeyIsMadeOnceInTheDataFolderOwnerOnly) {
    std::filesystem::path folder = std::filesystem::path(server->dataFolder()).parent_path() /
                                   ("alipay-key-" + std::to_string(::getpid()));
    std::string key;
    for (int start = 0; start < 2; ++start) {
        shop::ShopOptions options;
        options.dataFolder = folder.string();
        shop::ShopServer kept(options);
        if (start == 0) key = kept.alipayProviderKey();
        EXPECT_EQ(kept.alipayProviderKey(), key) << "the same key after a restart";
    }
    struct stat info {};
    ASSERT_EQ(::stat((folder / "keys/alipay-provider").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_NE(server->alipayProviderKey(), key) << "each installation has its own";
    std::filesystem::remove_all(folder);
}
