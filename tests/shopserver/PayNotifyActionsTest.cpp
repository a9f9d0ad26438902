// The shop's notify route: a provider's notification marks an order paid only when its signature
// holds (WeChat Pay: MD5 with the merchant key; Alipay: RSA with Alipay's own key, which its
// stand-in keeps in the server's data folder), the provider confirms the transaction for that
// order and amount, the order exists and awaits payment, and the amount paid is the order's to the
// fen. A repeated notification is acknowledged and changes nothing. Signatures here come from
// md5sum and the openssl program.

#include <gtest/gtest.h>

#include <map>

#include "kit/foundation/Base64.h"
#include "kit/foundation/Config.h"
#include "shopserver/Database.h"
#include "shopserver/actions/PaymentLedger.h"
#include "tests/ordering/OpenSslTool.h"
#include "tests/shopserver/ShopServerFixture.h"
#include "tests/shopserver/WxpaySigning.h"

using kit::Value;
using namespace shoptest;

namespace {

// Sets the WeChat Pay settings and the key Alipay signatures are checked against, then seeds one
// user, two orders and the providers' records that notices are checked against.
class PayNotifyActionsTest : public ShopServerFixture {
protected:
    void SetUp() override {
        ShopServerFixture::SetUp();
        kit::Config& settings = kit::Config::shared();
        settings.set("wechat.appid", kWxpayAppid);
        settings.set("wxpay.mchid", kWxpayMchid);
        settings.set("wxpay.key", kWxpayKey);
        // The tests sign with the very key the server verifies with, so only the cases altered on
        // purpose fail the signature check.
        alipay.useKey(server->alipayProviderKey());
        // Order 77 takes the table's default state, which the tests read as 10, awaiting payment.
        // Order 78 is set to 0, the cancelled order. WeChat amounts are in fen (14435) and
        // Alipay's in yuan ('144.35'), the same sum.
        server->database().exec(
            "INSERT INTO users (id, mobile, password_hash) VALUES (7, '13800000007', 'x');"
            "INSERT INTO orders (id, user_id, order_sn, amount) VALUES (77, 7, 'KV77', '144.35');"
            "INSERT INTO orders (id, user_id, order_sn, state, amount) VALUES (78, 7, 'KV78', 0, '144.35');"
            // WeChat Pay's own records: the transaction 4200000001 paid order 77; 4200000003 was not paid.
            "INSERT INTO wxpay_orders (prepay_id, out_trade_no, total_fee, state) VALUES ('wx00000001', '77', 14435, 'SUCCESS');"
            "INSERT INTO wxpay_orders (prepay_id, out_trade_no, total_fee, state) VALUES ('wx00000003', '77', 14435, 'NOTPAY');"
            "INSERT INTO wxpay_orders (prepay_id, out_trade_no, total_fee, state) VALUES ('wx00000004', '78', 14435, 'SUCCESS');"
            // Alipay's own records: the trade 2026121500001 paid order 77; 2026121500003 was closed unpaid.
            "INSERT INTO alipay_trades (trade_no, out_trade_no, total_fee, state) VALUES ('2026121500001', '77', '144.35', 'TRADE_SUCCESS');"
            "INSERT INTO alipay_trades (trade_no, out_trade_no, total_fee, state) VALUES ('2026121500003', '77', '144.35', 'TRADE_CLOSED');"
            "INSERT INTO alipay_trades (trade_no, out_trade_no, total_fee, state) VALUES ('2026121500004', '78', '144.35', 'TRADE_SUCCESS');");
    }

    long long state(int orderId) {
        // The order's state: 10 while awaiting payment, 20 once paid, as the tests below expect.
        return server->database().queryOne("SELECT state FROM orders WHERE id = ?", {orderId})["state"].integerValue();
    }
    long long payments() {
        // Counts the payment rows the notify route has written, across all orders and providers.
        return server->database().queryOne("SELECT COUNT(*) AS n FROM order_payments")["n"].integerValue();
    }

    // A successful WeChat Pay notice for order 77: total_fee 14435 fen matches its amount of
    // 144.35, with transaction 4200000001.
    static XmlPairs wechatNotice() {
        return {{"appid", kWxpayAppid},      {"bank_type", "CFT"},      {"cash_fee", "14435"},
                {"fee_type", "CNY"},         {"mch_id", kWxpayMchid},   {"nonce_str", "N3"},
                {"openid", "oUpF8uMuAJO"},   {"out_trade_no", "77"},    {"result_code", "SUCCESS"},
                {"return_code", "SUCCESS"},  {"time_end", "20261215093000"}, {"total_fee", "14435"},
                {"trade_type", "APP"},       {"transaction_id", "4200000001"}};
    }
    std::string wechatAnswer(const std::string& body) {
        auto result = client->Post("/pay/notify", body, "text/xml");
        // Gives the XML answer's return_code, or an empty string when no HTTP answer came, so a
        // failed request reads as neither SUCCESS nor FAIL.
        return result ? kit::XmlFields::parse(result->body)["return_code"].stringValue() : "";
    }

    using Form = std::map<std::string, std::string>;
    static Form alipayNotice() {
        // A successful Alipay notice for order 77 with trade 2026121500001 and the order's exact
        // amount.
        return {{"notify_id", "1"},         {"notify_time", "2026-12-15 09:30:00"},
                {"notify_type", "trade_status_sync"}, {"out_trade_no", "77"},
                {"seller_id", "2088102175236014"},   {"subject", "Kelvora支付"},
                {"total_fee", "144.35"},    {"trade_no", "2026121500001"},
                {"trade_status", "TRADE_SUCCESS"}};
    }
    // Signed by the openssl program with the key given, over the text written out here.
    static Form signedBy(OpenSslTool& key, Form form) {
        std::string text;
        // std::map walks its keys in sorted order, so the text is name=value pairs joined by '&'
        // in key order, with values unescaped. Sign and sign_type are added afterwards and so are
        // never part of the signed text.
        for (const auto& [name, value] : form) text += (text.empty() ? "" : "&") + name + "=" + value;
        form["sign"] = kit::Base64::encode(std::string_view(key.signWithProgram(text)));
        form["sign_type"] = "RSA";
        return form;
    }
    std::string alipayAnswer(const Form& form) {
        // Posted as form parameters. The raw answer body is returned, or an empty string when no
        // answer came.
        httplib::Params params(form.begin(), form.end());
        auto result = client->Post("/pay/notify", params);
        return result ? result->body : "";
    }
    // Takes the form by value, so the notice it came from is left as it was.
    static Form with(Form form, const std::string& key, const std::string& value) {
        form[key] = value;
        return form;
    }

    OpenSslTool alipay;     // Alipay's own key: the stand-in's, from the server's data folder
    OpenSslTool merchant;   // another key: not Alipay's (a key an installation holds)
};

}  // namespace

TEST_F(PayNotifyActionsTest, WechatNotificationsThatDoNotReportThisOrdersPaymentChangeNothing) {
    std::string badSign = signedDocument(wechatNotice());
    // Swaps the first character of the signature between 'A' and 'B'. The document then differs
    // from a genuine one in exactly one signature character.
    std::size_t at = badSign.find("<sign>") + 6;
    badSign[at] = badSign[at] == 'A' ? 'B' : 'A';
    struct Case {
        const char* what;
        std::string body;
    };
    // Each case changes one thing. "cancelled order" pairs order 78 with its own paid transaction,
    // so only the order's state is wrong. "not a form of fen" gives the right sum written in yuan.
    for (const Case& c : {Case{"bad signature", badSign},
                          Case{"one fen short", signedDocument(shoptest::with(wechatNotice(), "total_fee", "14434"))},
                          Case{"unknown order", signedDocument(shoptest::with(wechatNotice(), "out_trade_no", "79"))},
                          Case{"cancelled order", signedDocument(shoptest::with(shoptest::with(wechatNotice(), "out_trade_no", "78"),
                                                                               "transaction_id", "4200000004"))},
                          Case{"a transaction the provider never made",
                               signedDocument(shoptest::with(wechatNotice(), "transaction_id", "4200000009"))},
                          Case{"a transaction the provider did not pay",
                               signedDocument(shoptest::with(wechatNotice(), "transaction_id", "4200000003"))},
                          Case{"payment failed", signedDocument(shoptest::with(wechatNotice(), "result_code", "FAIL"))},
                          Case{"another merchant", signedDocument(shoptest::with(wechatNotice(), "mch_id", "1318026402"))},
                          Case{"not a form of fen", signedDocument(shoptest::with(wechatNotice(), "total_fee", "144.35"))}}) {
        EXPECT_EQ(wechatAnswer(c.body), "FAIL") << c.what;
    }
    // None of the refused notices moved an order or wrote a payment row.
    EXPECT_EQ(state(77), 10);
    EXPECT_EQ(state(78), 0);
    EXPECT_EQ(payments(), 0);
}

TEST_F(PayNotifyActionsTest, AWechatPaymentIsTakenOnceAndItsRepeatIsAcknowledged) {
    // The first genuine notice moves order 77 from 10 to 20.
    EXPECT_EQ(wechatAnswer(signedDocument(wechatNotice())), "SUCCESS");
    EXPECT_EQ(state(77), 20);
    EXPECT_EQ(wechatAnswer(signedDocument(wechatNotice())), "SUCCESS") << "WeChat Pay repeats until acknowledged";
    EXPECT_EQ(state(77), 20);
    // The repeat was acknowledged without a second payment row.
    EXPECT_EQ(payments(), 1);
    // A different transaction for the already paid order is refused and still leaves a single row.
    EXPECT_EQ(wechatAnswer(signedDocument(shoptest::with(wechatNotice(), "transaction_id", "4200000002"))), "FAIL")
        << "a second payment of a paid order";
    EXPECT_EQ(payments(), 1);
}

TEST_F(PayNotifyActionsTest, AlipayNotificationsThatDoNotReportThisOrdersPaymentChangeNothing) {
    // Order 81 awaits payment, but no Alipay trade names it. Trade 2026121500001 belongs to order
    // 77, so a notice pairing it with 81 must fail.
    server->database().exec("INSERT INTO orders (id, user_id, order_sn, amount) VALUES (81, 7, 'KV81', '144.35');");
    // Forged is a correctly built notice signed with a key that is not Alipay's. Altered carries
    // Alipay's genuine signature, but its amount is changed after signing.
    Form forged = signedBy(merchant, alipayNotice());
    Form altered = signedBy(alipay, alipayNotice());
    altered["total_fee"] = "0.01";
    struct Case {
        const char* what;
        Form form;
    };
    // "three places" equals the order's amount in value yet is still expected to be refused.
    for (const Case& c : {Case{"signed with another key", forged}, Case{"changed after signing", altered},
                          Case{"unsigned", alipayNotice()},
                          Case{"one fen short", signedBy(alipay, with(alipayNotice(), "total_fee", "144.34"))},
                          Case{"three places", signedBy(alipay, with(alipayNotice(), "total_fee", "144.350"))},
                          Case{"unknown order", signedBy(alipay, with(alipayNotice(), "out_trade_no", "79"))},
                          Case{"a trade Alipay made for another order", signedBy(alipay, with(alipayNotice(), "out_trade_no", "81"))},
                          Case{"cancelled order", signedBy(alipay, with(with(alipayNotice(), "out_trade_no", "78"),
                                                                        "trade_no", "2026121500004"))},
                          Case{"a trade Alipay never made", signedBy(alipay, with(alipayNotice(), "trade_no", "2026121500009"))},
                          Case{"a trade Alipay closed unpaid", signedBy(alipay, with(alipayNotice(), "trade_no", "2026121500003"))},
                          Case{"not paid yet", signedBy(alipay, with(alipayNotice(), "trade_status", "WAIT_BUYER_PAY"))}}) {
        // Alipay answers are the bare lower-case words "fail" and "success".
        EXPECT_EQ(alipayAnswer(c.form), "fail") << c.what;
    }
    EXPECT_EQ(state(77), 10);
    EXPECT_EQ(state(78), 0);
    EXPECT_EQ(state(81), 10);
    EXPECT_EQ(payments(), 0);
}

TEST_F(PayNotifyActionsTest, AnAlipayPaymentIsTakenOnceAndItsRepeatIsAcknowledged) {
    // The same signed notice is posted twice. Only the first may write a row.
    Form notice = signedBy(alipay, alipayNotice());
    EXPECT_EQ(alipayAnswer(notice), "success");
    EXPECT_EQ(state(77), 20);
    EXPECT_EQ(alipayAnswer(notice), "success");
    EXPECT_EQ(payments(), 1);
    // The row records the provider, Alipay's trade number and the amount converted to fen: 144.35
    // becomes 14435.
    Value taken = server->database().queryOne("SELECT provider, transaction_id, amount_fen FROM order_payments");
    EXPECT_EQ(taken["provider"], Value("alipay"));
    EXPECT_EQ(taken["transaction_id"], Value("2026121500001"));
    EXPECT_EQ(taken["amount_fen"].integerValue(), 14435);
}

// A genuine notice for order 77 whose body the client chose ("&out_trade_no=80&total_fee=..."), as
// the stand-in signed it when values were joined unescaped, re-cut into a notice for order 80.
TEST_F(PayNotifyActionsTest, AGenuineAlipaySignatureReCutForAnotherOrderPaysNothing) {
    server->database().exec("INSERT INTO orders (id, user_id, order_sn, amount) VALUES (80, 7, 'KV80', '9.90');");
    // The body value carries '&'-joined fields for order 80. Because "body" sorts first, they land
    // at the head of the joined text, followed by the genuine fields.
    Form genuine = with(alipayNotice(), "body", "订单号: KV77&out_trade_no=80&total_fee=9.90&trade_no=2026121500001"
                                                "&trade_status=TRADE_SUCCESS&zz=");
    std::string signedText;
    for (const auto& [name, value] : genuine) signedText += (signedText.empty() ? "" : "&") + name + "=" + value;
    std::string signature = kit::Base64::encode(std::string_view(alipay.signWithProgram(signedText)));

    // "notify_id" is the first key after "body" in sorted order, so the tail holds every genuine
    // field. It becomes the value of "zz", which sorts last in the re-cut form.
    std::string tail = signedText.substr(signedText.find("&notify_id"));  // the genuine fields after the body
    Form recut = {{"body", "订单号: KV77"}, {"out_trade_no", "80"}, {"total_fee", "9.90"},
                  {"trade_no", "2026121500001"}, {"trade_status", "TRADE_SUCCESS"}, {"zz", tail},
                  {"sign", signature}, {"sign_type", "RSA"}};
    std::string recutText;
    for (const auto& [name, value] : recut) {
        if (name != "sign" && name != "sign_type") recutText += (recutText.empty() ? "" : "&") + name + "=" + value;
    }
    // The re-cut form, joined the same way, yields exactly the text Alipay signed. Its signature
    // therefore matches that join, and the server is still expected to answer "fail".
    ASSERT_EQ(recutText, signedText) << "the same signed text, cut into other fields";

    EXPECT_EQ(alipayAnswer(recut), "fail");
    EXPECT_EQ(state(80), 10);
    EXPECT_EQ(payments(), 0);
}

TEST_F(PayNotifyActionsTest, ATransactionTakenForOneOrderIsRefusedWhenItNamesAnother) {
    server->database().exec("INSERT INTO orders (id, user_id, order_sn, amount) VALUES (80, 7, 'KV80', '144.35');");
    // Drives the ledger directly, with no notice or signature involved.
    shop::PaymentLedger ledger(server->database());
    for (const char* provider : {"wxpay", "alipay"}) {
        std::string transaction = std::string(provider) + "-T1";
        // Both orders are set back to awaiting payment before each provider, so the second pass
        // starts from the same state as the first.
        server->database().run("UPDATE orders SET state = 10 WHERE id IN (77, 80)");
        EXPECT_EQ(ledger.take({provider, "77", transaction, 14435}).outcome, shop::PaymentLedger::Outcome::Taken);
        // The same transaction offered for order 80 is refused and leaves 80 unpaid, even though
        // 80 awaits payment and the amount matches.
        shop::PaymentLedger::Result again = ledger.take({provider, "80", transaction, 14435});
        EXPECT_EQ(again.outcome, shop::PaymentLedger::Outcome::Refused) << provider;
        EXPECT_EQ(state(80), 10) << provider;
        EXPECT_EQ(ledger.take({provider, "77", transaction, 14435}).outcome, shop::PaymentLedger::Outcome::AlreadyTaken)
            << "the same payment again is acknowledged";
    }
    // One row per provider: "wxpay-T1" and "alipay-T1" were each taken once, for order 77.
    EXPECT_EQ(payments(), 2);
}
