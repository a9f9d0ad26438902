// WeChat Pay's stand-in on the shop server: the unified order checks the merchant's request, its
// MD5 signature and the shop's order behind it, and records the prepaid order; the payment of a
// prepay, once per order, notifies the shop until it acknowledges, and the shop's notify route
// alone marks the order paid. The signing texts here
// are written out and hashed by md5sum.

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "kit/foundation/Config.h"
#include "shopserver/Database.h"
#include "shopserver/LocalRoute.h"
#include "tests/shopserver/ListeningCounter.h"
#include "tests/shopserver/NotifyGate.h"
#include "tests/shopserver/ShopServerFixture.h"
#include "tests/shopserver/WxpaySigning.h"

using kit::Value;
using shoptest::NotifyGate;
using shoptest::eventually;

namespace {

using namespace shoptest;

XmlPairs orderFields(const std::string& notifyUrl = "http://127.0.0.1/n") {
    return {{"appid", kWxpayAppid},     {"body", "Kelvora支付"},      {"device_info", "APP-001"},
            {"mch_id", kWxpayMchid},    {"nonce_str", "N1"},          {"notify_url", notifyUrl},
            {"out_trade_no", "77"},     {"spbill_create_ip", "10.0.0.1"}, {"total_fee", "53"},
            {"trade_type", "APP"}};
}

class WxpayActionsTest : public shoptest::ShopServerFixture {
protected:
    void SetUp() override { startWith({}); }

    // A server of these options in place of the fixture's, with the shop's order 77.
    void startWith(shop::ShopOptions options) {
        startServer(std::move(options));
        kit::Config::shared().set("wechat.appid", kWxpayAppid);
        kit::Config::shared().set("wxpay.mchid", kWxpayMchid);
        kit::Config::shared().set("wxpay.key", kWxpayKey);
        server->database().exec("INSERT INTO users (id, mobile, password_hash) VALUES (7, '13800000007', 'x');"
                                "INSERT INTO orders (id, user_id, order_sn, amount) VALUES (77, 7, 'KV77', '0.53');");
    }
    long long orderState() { return server->database().queryOne("SELECT state FROM orders WHERE id = 77")["state"].integerValue(); }
    std::string notifyUrl() { return server->baseAddress() + "pay/notify"; }
    // The payment the WeChat application makes of a prepay.
    std::string appPayment(const std::string& prepayId, const std::string& timestamp = "1412000000") {
        return signedDocument({{"appid", kWxpayAppid}, {"noncestr", "N2"}, {"package", "Sign=WXPay"},
                               {"partnerid", kWxpayMchid}, {"prepayid", prepayId}, {"timestamp", timestamp}});
    }
    std::string prepay() { return post("/pay/unifiedorder", signedDocument(orderFields(notifyUrl())))["prepay_id"].stringValue(); }
    long long count(const std::string& sql) { return server->database().queryOne("SELECT COUNT(*) AS n FROM " + sql)["n"].integerValue(); }
    Value post(const std::string& path, const std::string& body) {
        auto result = client->Post(path.c_str(), body, "text/xml");
        EXPECT_TRUE(result);
        EXPECT_EQ(result ? result->status : 0, 200);
        return result ? kit::XmlFields::parse(result->body) : Value();
    }
};

}  // namespace

TEST_F(WxpayActionsTest, RequestsThatAreNotTheMerchantsSignedOrdersFail) {
    auto with = [](const std::string& key, const std::string& value) { return shoptest::with(orderFields(), key, value); };
    std::string badSign = signedDocument(orderFields());
    badSign.replace(badSign.find("<sign>") + 6, 1, badSign[badSign.find("<sign>") + 6] == 'A' ? "B" : "A");
    struct Case {
        const char* what;
        std::string body;
        const char* message;
    };
    for (const Case& c : {Case{"not xml", "appid=1", "缺少参数appid"},
                          Case{"no amount", signedDocument(with("total_fee", "")), "缺少参数total_fee"},
                          Case{"another application", signedDocument(with("appid", "wx0")), "商户号与appid不匹配"},
                          Case{"wrong sign", badSign, "签名错误"},
                          Case{"yuan instead of fen", signedDocument(with("total_fee", "0.53")), "total_fee 应为正整数（分）"},
                          Case{"nothing to pay", signedDocument(with("total_fee", "0")), "total_fee 应为正整数（分）"},
                          Case{"an exponent", signedDocument(with("total_fee", "1e3")), "total_fee 应为正整数（分）"},
                          Case{"not an app", signedDocument(with("trade_type", "JSAPI")), "交易类型错误"}}) {
        Value reply = post("/pay/unifiedorder", c.body);
        EXPECT_EQ(reply["return_code"], Value("FAIL")) << c.what;
        EXPECT_EQ(reply["return_msg"], Value(c.message)) << c.what;
    }
    EXPECT_TRUE(server->database().query("SELECT * FROM wxpay_orders").items().empty());
}

TEST_F(WxpayActionsTest, AUnifiedOrderNeedsTheShopsUnpaidOrderAtItsExactAmount) {
    server->database().exec("INSERT INTO orders (id, user_id, order_sn, state, amount) VALUES (78, 7, 'KV78', 0, '0.53');"
                            "INSERT INTO orders (id, user_id, order_sn, state, amount) VALUES (79, 7, 'KV79', 20, '0.53');");
    struct Case {
        const char* what;
        XmlPairs fields;
        const char* errCode;
    };
    for (const Case& c : {Case{"unknown order", with(orderFields(notifyUrl()), "out_trade_no", "80"), "ORDERNOTEXIST"},
                          Case{"cancelled order", with(orderFields(notifyUrl()), "out_trade_no", "78"), "ORDERCLOSED"},
                          Case{"paid order", with(orderFields(notifyUrl()), "out_trade_no", "79"), "ORDERPAID"},
                          Case{"one fen short", with(orderFields(notifyUrl()), "total_fee", "52"), "PARAM_ERROR"},
                          Case{"one fen over", with(orderFields(notifyUrl()), "total_fee", "54"), "PARAM_ERROR"}}) {
        Value reply = post("/pay/unifiedorder", signedDocument(c.fields));
        EXPECT_EQ(reply["return_code"], Value("SUCCESS")) << c.what;
        EXPECT_EQ(reply["result_code"], Value("FAIL")) << c.what;
        EXPECT_EQ(reply["err_code"], Value(c.errCode)) << c.what;
    }
    EXPECT_TRUE(server->database().query("SELECT * FROM wxpay_orders").items().empty());
}

TEST_F(WxpayActionsTest, APaymentNotifiesTheShopWhichMarksItsOrderPaidOnce) {
    Value reply = post("/pay/unifiedorder", signedDocument(orderFields(notifyUrl())));
    ASSERT_EQ(reply["return_code"], Value("SUCCESS"));
    EXPECT_EQ(reply["result_code"], Value("SUCCESS"));
    std::string text;
    for (const std::string& key : reply.keys()) {
        if (key != "sign" && !reply[key].stringValue().empty()) text += key + "=" + reply[key].stringValue() + "&";
    }
    EXPECT_EQ(reply["sign"], Value(md5sum(text + "key=" + kWxpayKey))) << "the reply is signed for the merchant";
    std::string prepayId = reply["prepay_id"].stringValue();
    EXPECT_EQ(server->database().queryOne("SELECT state FROM wxpay_orders WHERE prepay_id = ?", {prepayId})["state"],
              Value("NOTPAY"));

    std::string forgedBody = appPayment(prepayId);
    forgedBody.replace(forgedBody.find("1412000000"), 10, "1412000001");
    EXPECT_EQ(post("/pay/apppay", forgedBody)["return_code"], Value("FAIL"));
    EXPECT_EQ(orderState(), 10);
    Value paid = post("/pay/apppay", appPayment(prepayId));
    EXPECT_EQ(paid["return_code"], Value("SUCCESS"));
    EXPECT_EQ(paid["result_code"], Value("SUCCESS"));
    EXPECT_EQ(paid["merchant_state"], Value("acknowledged"));
    EXPECT_EQ(orderState(), 20);
    Value taken = server->database().queryOne("SELECT provider, order_id, amount_fen FROM order_payments");
    EXPECT_EQ(taken["provider"], Value("wxpay"));
    EXPECT_EQ(taken["order_id"].integerValue(), 77);
    EXPECT_EQ(taken["amount_fen"].integerValue(), 53);
    EXPECT_EQ(post("/pay/apppay", appPayment(prepayId))["return_msg"], Value("该订单已支付"));

    Value again = post("/pay/unifiedorder", signedDocument(orderFields(notifyUrl())));
    EXPECT_EQ(again["result_code"], Value("FAIL"));
    EXPECT_EQ(again["err_code"], Value("ORDERPAID"));
}

TEST_F(WxpayActionsTest, APaymentTheShopDoesNotAcknowledgeIsNotMade) {
    std::string prepayId = post("/pay/unifiedorder", signedDocument(orderFields(notifyUrl())))["prepay_id"].stringValue();
    ASSERT_FALSE(prepayId.empty());
    server->database().run("UPDATE orders SET state = 0 WHERE id = 77");  // cancelled after the unified order
    Value paid = post("/pay/apppay", appPayment(prepayId));
    EXPECT_EQ(paid["return_code"], Value("FAIL"));
    EXPECT_EQ(server->database().queryOne("SELECT state FROM wxpay_orders WHERE prepay_id = ?", {prepayId})["state"],
              Value("NOTPAY"));
    EXPECT_EQ(orderState(), 0);
    EXPECT_TRUE(server->database().query("SELECT * FROM order_payments").items().empty());
}

// A shop slow to acknowledge: the prepay's payment stands and is told so; neither paying it again,
// another unpaid prepay of the order (as an older database may hold one) nor a new unified order
// takes a second payment, and the order ends paid once.
TEST_F(WxpayActionsTest, APaidPrepayLeavesNoSecondPaymentForItsOrder) {
    shop::ShopOptions options;
    options.notices.answerWaitMs = 50;
    startWith(options);
    std::string first = prepay();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(prepay(), first) << "one prepay per order";
    NotifyGate gate(*server);
    gate.hold();
    Value paid = post("/pay/apppay", appPayment(first));
    EXPECT_EQ(paid["result_code"], Value("SUCCESS"));
    EXPECT_EQ(paid["merchant_state"], Value("pending"));
    EXPECT_EQ(post("/pay/apppay", appPayment(first))["return_msg"], Value("该订单已支付"));
    server->database().run("INSERT INTO wxpay_orders (prepay_id, out_trade_no, total_fee, notify_url) VALUES "
                           "('wx0000000000000000000000000002', '77', 53, ?)",
                           {notifyUrl()});
    EXPECT_EQ(post("/pay/apppay", appPayment("wx0000000000000000000000000002"))["return_msg"], Value("该订单已支付"));
    EXPECT_EQ(post("/pay/unifiedorder", signedDocument(orderFields(notifyUrl())))["err_code"], Value("ORDERPAID"));
    gate.release();
    EXPECT_TRUE(eventually([&] { return orderState() == 20; }));
    EXPECT_EQ(count("wxpay_orders WHERE state = 'SUCCESS'"), 1);
    EXPECT_TRUE(eventually([&] { return count("wxpay_orders WHERE merchant_state = 'acknowledged' AND state = 'SUCCESS'") == 1; }));
    EXPECT_EQ(count("order_payments"), 1);
}

// The twin of Alipay's case: a payment is refunded only when its order can never take it
// (cancelled, or paid by another payment), never when the order is paid with no payment the shop
// holds for it. Each case pays an order of its own.
TEST_F(WxpayActionsTest, APaymentIsRefundedOnlyWhenItsOrderCanNeverTakeIt) {
    struct Case {
        int order;
        const char* what;
        const char* change;
        const char* errCode;  // empty: the payment stands
        const char* prepayStates;
        long long payments;
    };
    for (const Case& c : {Case{91, "cancelled", "UPDATE orders SET state = 0 WHERE id = 91", "REFUNDED", "REFUND refunded", 0},
                          Case{92, "paid another way",
                               "UPDATE orders SET state = 20 WHERE id = 92; INSERT INTO order_payments (provider, "
                               "transaction_id, order_id, amount_fen) VALUES ('alipay', '2026121500000000000000000009', 92, 53)",
                               "REFUNDED", "REFUND refunded", 1},
                          Case{93, "paid, no payment held for it", "UPDATE orders SET state = 20 WHERE id = 93", "",
                               "SUCCESS pending", 0}}) {
        std::string id = std::to_string(c.order);
        server->database().run("INSERT INTO orders (id, user_id, order_sn, amount) VALUES (?, 7, ?, '0.53')", {c.order, "KV" + id});
        std::string prepayId =
            post("/pay/unifiedorder", signedDocument(with(orderFields(notifyUrl()), "out_trade_no", id)))["prepay_id"].stringValue();
        ASSERT_FALSE(prepayId.empty()) << c.what;
        NotifyGate gate(*server);
        gate.beforeNotice([&] { server->database().exec(c.change); });
        Value answer = post("/pay/apppay", appPayment(prepayId));
        EXPECT_EQ(answer["return_code"].stringValue(), "SUCCESS") << c.what;
        if (*c.errCode) {
            EXPECT_EQ(answer["result_code"].stringValue(), "FAIL") << c.what;
            EXPECT_EQ(answer["err_code"].stringValue(), c.errCode) << c.what;
            EXPECT_EQ(answer["err_code_des"].stringValue(), "商户未能接受这笔支付，款项已原路退回") << c.what;
        } else {
            EXPECT_EQ(answer["result_code"].stringValue(), "SUCCESS") << c.what;
        }
        Value prepay = server->database().queryOne("SELECT state, merchant_state FROM wxpay_orders WHERE prepay_id = ?", {prepayId});
        EXPECT_EQ(prepay["state"].stringValue() + " " + prepay["merchant_state"].stringValue(), c.prepayStates) << c.what;
        EXPECT_EQ(count("order_payments WHERE order_id = " + id), c.payments) << c.what;
    }
}

// The shop took the notice but its answer was lost: WeChat Pay learns from the shop's record, by
// the payment's transaction id, that the payment was taken, and neither refunds it nor notifies
// it for ever.
TEST_F(WxpayActionsTest, ATakenPaymentWhoseAnswerWasLostIsAcknowledged) {
    std::string prepayId = prepay();
    NotifyGate gate(*server);
    gate.loseAnswers(1);
    Value paid = post("/pay/apppay", appPayment(prepayId));
    EXPECT_EQ(paid["result_code"].stringValue(), "SUCCESS") << paid["err_code_des"].stringValue();
    EXPECT_EQ(paid["merchant_state"].stringValue(), "acknowledged");
    EXPECT_EQ(count("wxpay_orders WHERE state = 'SUCCESS' AND merchant_state = 'acknowledged'"), 1);
    EXPECT_EQ(orderState(), 20);
    EXPECT_EQ(count("order_payments"), 1);
}

// The shop's order query and the notice take no client connection: with one connection allowed
// to the loopback address, the payment that holds it is made and acknowledged.
TEST_F(WxpayActionsTest, ProviderCallsNeedNoClientConnection) {
    shop::ShopOptions options;
    options.maxConnectionsPerPeer = 1;
    options.maxConnections = 2;
    startWith(options);
    std::string prepayId = prepay();
    ASSERT_FALSE(prepayId.empty());
    Value paid = post("/pay/apppay", appPayment(prepayId));
    EXPECT_EQ(paid["result_code"].stringValue(), "SUCCESS") << paid["err_code_des"].stringValue();
    EXPECT_EQ(paid["merchant_state"].stringValue(), "acknowledged");
    EXPECT_EQ(orderState(), 20);
}

// Unified orders again and again for one order keep one prepay, the one every later unified order
// is given; after a restart on another port it carries the new notify address and is paid.
TEST_F(WxpayActionsTest, RepeatedUnifiedOrdersKeepOnePrepayPerOrder) {
    constexpr int kCalls = 2000;
    std::string body = signedDocument(orderFields(notifyUrl()));
    std::set<std::string> prepays;
    for (int i = 0; i < kCalls; ++i) {
        // In process, the route as a client reaches it: thousands of calls cost no sockets.
        auto reply = shop::LocalRoute::post(*server, server->resources(), "/pay/unifiedorder", body, "text/xml");
        ASSERT_TRUE(reply) << i;
        prepays.insert(kit::XmlFields::parse(reply->body)["prepay_id"].stringValue());
    }
    EXPECT_EQ(prepays.size(), 1u);
    EXPECT_EQ(count("wxpay_orders"), 1);
    server->stop();
    ASSERT_TRUE(server->start(0));
    client = std::make_unique<httplib::Client>("127.0.0.1", server->port());
    client->set_read_timeout(20, 0);
    std::string again = prepay();
    EXPECT_EQ(again, *prepays.begin());
    Value paid = post("/pay/apppay", appPayment(again));
    EXPECT_EQ(paid["merchant_state"].stringValue(), "acknowledged") << paid["return_msg"].stringValue();
    EXPECT_EQ(orderState(), 20);
    EXPECT_EQ(count("wxpay_orders"), 1);
}

// Sixteen other spellings of order 77's id, each of which a reading of numbers takes for 77.
constexpr const char* kOtherSpellingsOf77[] = {"077",  "0077",  "000000000000000077", "0000077", "00000000077", "+77",
                                               "+077", "77.0",  "77.",                "77.00",   "077.0",       "7.7e1",
                                               "7.7E1", "77e0", "770e-1",             "0x4D"};

// Only the order's own spelling of its id names it. "077" and "0077" would be further payments of
// order 77: paid at WeChat Pay while the shop is slow, and all but one refunded once it answers.
TEST_F(WxpayActionsTest, AnOrderIdSpelledAnyOtherWayNamesNoOrder) {
    shop::ShopOptions options;
    options.notices.answerWaitMs = 50;
    startWith(options);
    NotifyGate gate(*server);
    gate.hold();
    EXPECT_EQ(post("/pay/apppay", appPayment(prepay()))["result_code"].stringValue(), "SUCCESS");
    for (const char* spelling : kOtherSpellingsOf77) {
        Value refused = post("/pay/unifiedorder", signedDocument(with(orderFields(notifyUrl()), "out_trade_no", spelling)));
        EXPECT_EQ(refused["err_code"].stringValue(), "ORDERNOTEXIST") << spelling;
        if (!refused["prepay_id"].stringValue().empty()) post("/pay/apppay", appPayment(refused["prepay_id"].stringValue()));
    }
    gate.release();
    EXPECT_TRUE(eventually([&] { return count("wxpay_orders WHERE merchant_state = 'pending'") == 0; }));
    EXPECT_EQ(count("wxpay_orders WHERE state = 'SUCCESS'"), 1);
    EXPECT_EQ(count("wxpay_orders WHERE state = 'REFUND'"), 0) << "nothing paid to be refunded";
    EXPECT_EQ(orderState(), 20);
    EXPECT_EQ(count("order_payments"), 1);
}

// A prepay recorded before unified orders checked their notify_url may name any address: it is
// not paid, and nothing is sent there.
TEST_F(WxpayActionsTest, AnOlderPrepayNamingAnotherAddressIsNeitherPaidNorNotified) {
    shoptest::ListeningCounter elsewhere;
    server->database().run("INSERT INTO wxpay_orders (prepay_id, out_trade_no, total_fee, notify_url) VALUES "
                           "('wx0000000000000000000000000001', '77', 53, ?)",
                           {elsewhere.address()});
    Value refused = post("/pay/apppay", appPayment("wx0000000000000000000000000001"));
    EXPECT_EQ(refused["return_code"], Value("FAIL"));
    EXPECT_EQ(refused["return_msg"], Value("notify_url 不是商户的通知地址"));
    EXPECT_EQ(count("wxpay_orders WHERE state = 'NOTPAY'"), 1);
    EXPECT_EQ(orderState(), 10);
    EXPECT_EQ(elsewhere.connections(), 0);
}

// The stand-in posts only to the shop's own notify address: anywhere else a client names would
// make the server a messenger (to other hosts, other local ports, the shop's own actions), and a
// slow address would hold its workers.
TEST_F(WxpayActionsTest, AUnifiedOrderNamingAnotherNotifyAddressIsRefusedAndNothingIsSent) {
    shoptest::ListeningCounter elsewhere;
    std::string base = server->baseAddress();
    for (std::string notify : {elsewhere.address(), std::string("http://192.0.2.1/pay/notify"),
                               std::string("ftp://127.0.0.1/n"), base + "index.php?c=order.cancel&order_id=77",
                               base + "pay/notify?again=1", base + "no/such/route",
                               "http://localhost:" + std::to_string(server->port()) + "/pay/notify"}) {
        Value reply = post("/pay/unifiedorder", signedDocument(orderFields(notify)));
        EXPECT_EQ(reply["return_code"], Value("FAIL")) << notify;
        EXPECT_EQ(reply["return_msg"], Value("notify_url 不是商户的通知地址")) << notify;
    }
    EXPECT_TRUE(server->database().query("SELECT * FROM wxpay_orders").items().empty());
    EXPECT_EQ(elsewhere.connections(), 0);
}

// Seventy clients at once naming an address that would trickle hold nothing: each is refused at
// once, and the application's requests are answered meanwhile. Every client here is 127.0.0.1, so
// the ceiling per address is raised above them: at the shipped 64, a connection whose head the
// server has not read yet may rightly be closed to make room for the next.
TEST_F(WxpayActionsTest, ManyUnifiedOrdersNamingASlowAddressHoldNoWorker) {
    shop::ShopOptions options;
    options.maxConnectionsPerPeer = options.maxConnections;
    startWith(options);
    shoptest::ListeningCounter slow;
    std::string body = signedDocument(orderFields(slow.address()));
    std::vector<std::thread> clients;
    std::atomic<int> refused{0};
    for (int i = 0; i < 70; ++i) {
        clients.emplace_back([&] {
            httplib::Client one("127.0.0.1", server->port());
            auto reply = one.Post("/pay/unifiedorder", body, "text/xml");
            if (reply && kit::XmlFields::parse(reply->body)["return_code"].stringValue() == "FAIL") ++refused;
        });
    }
    EXPECT_FALSE(newToken().empty()) << "the application is answered";
    for (std::thread& one : clients) one.join();
    EXPECT_EQ(refused.load(), 70);
    EXPECT_EQ(slow.connections(), 0);
}
