// Alipay's stand-in on the shop server: the payment of a merchant's signed order string for an
// unpaid order of the shop at its amount records a trade and notifies the shop's notify route,
// signed with Alipay's key from the server's data folder, until the shop acknowledges it; the shop
// pays its order only when the trade query confirms it. Order strings are signed here by the
// openssl program.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "kit/foundation/AlipayNotice.h"
#include "kit/foundation/Base64.h"
#include "kit/foundation/AtomicFile.h"
#include "kit/foundation/Config.h"
#include "kit/foundation/Date.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/RsaSha1.h"
#include "kit/foundation/PercentEscape.h"
#include "shopserver/Database.h"
#include "tests/ordering/OpenSslTool.h"
#include "tests/shopserver/ListeningCounter.h"
#include "tests/shopserver/NotifyGate.h"
#include "tests/shopserver/ShopServerFixture.h"

using kit::Value;
using shoptest::NotifyGate;
using shoptest::eventually;

namespace {

constexpr const char* kPartner = "2088102175236014";

class AlipayActionsTest : public shoptest::ShopServerFixture {
protected:
    void SetUp() override { startWith({}); }

    // A server of these options in place of the fixture's, with the shop's orders 77 and 80.
    void startWith(shop::ShopOptions options) {
        startServer(std::move(options));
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
    Value trade() {
        return server->database().queryOne("SELECT trade_no, state, merchant_state, notify_attempts FROM alipay_trades");
    }

    OpenSslTool merchant;  // the merchant's key pair, which the application holds
    OpenSslTool other;     // a key that is nobody's
};

}  // namespace

TEST_F(AlipayActionsTest, ASignedOrderIsPaidOnceAndTheShopMarksItsOrderPaid) {
    Value paid = pay(signedBy(merchant, orderText()));
    ASSERT_EQ(paid["code"], Value("10000")) << paid["sub_msg"].stringValue();
    EXPECT_EQ(paid["merchant_state"], Value("acknowledged"));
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
             Case{"a value holding \"=\" alone", signedBy(merchant, orderText("77", "144.35", "订单号=KV77"))},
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

TEST_F(AlipayActionsTest, OrderStringsNotNamingAnUnpaidOrderAtItsAmountRecordNothing) {
    server->database().exec("INSERT INTO orders (id, user_id, order_sn, state, amount) VALUES (81, 7, 'KV81', 0, '9.90');"
                            "INSERT INTO orders (id, user_id, order_sn, state, amount) VALUES (82, 7, 'KV82', 20, '9.90');");
    struct Case {
        const char* what;
        std::string order;
        const char* subCode;
    };
    for (const Case& c : {Case{"one fen", signedBy(merchant, orderText("77", "0.01")), "ACQ.INVALID_PARAMETER"},
                          Case{"one fen over", signedBy(merchant, orderText("77", "144.36")), "ACQ.INVALID_PARAMETER"},
                          Case{"an order the shop does not have", signedBy(merchant, orderText("79", "9.90")), "ACQ.TRADE_NOT_EXIST"},
                          Case{"not an order number", signedBy(merchant, orderText("KV80", "9.90")), "ACQ.TRADE_NOT_EXIST"},
                          Case{"a cancelled order", signedBy(merchant, orderText("81", "9.90")), "ACQ.TRADE_HAS_CLOSE"},
                          Case{"a paid order", signedBy(merchant, orderText("82", "9.90")), "ACQ.TRADE_HAS_SUCCESS"}}) {
        Value refused = pay(c.order);
        EXPECT_EQ(refused["code"], Value("40004")) << c.what;
        EXPECT_EQ(refused["sub_code"], Value(c.subCode)) << c.what;
    }
    EXPECT_EQ(count("alipay_trades"), 0);
    EXPECT_EQ(state(77), 10);
    EXPECT_EQ(count("order_payments"), 0);
}

// A key holder paying a victim's order at wrong amounts, again and again, leaves nothing behind
// that refuses the victim's own payment.
TEST_F(AlipayActionsTest, WrongAmountsOnAnotherOrderLeaveItsRightPaymentFree) {
    for (const char* amount : {"144.34", "144.36", "1.00", "0.01", "14435", "144.3", "999999.99", "144.00", "145.35"}) {
        EXPECT_EQ(pay(signedBy(merchant, orderText("77", amount)))["code"], Value("40004")) << amount;
    }
    EXPECT_EQ(count("alipay_trades"), 0);
    Value paid = pay(signedBy(merchant, orderText("77", "144.35")));
    EXPECT_EQ(paid["code"], Value("10000")) << paid["sub_msg"].stringValue();
    EXPECT_EQ(state(77), 20);
    EXPECT_EQ(count("alipay_trades"), 1);
    EXPECT_EQ(pay(signedBy(merchant, orderText("80", "9.9", "订单号: KV80")))["code"], Value("10000")) << "9.9 is 9.90";
}

// The shop slow to acknowledge (its notify route held for longer than a payment waits): the
// payment is told paid, still to be confirmed, and the order ends paid once the shop gets to it.
TEST_F(AlipayActionsTest, ASlowShopIsToldPaidAndItsOrderEndsPaid) {
    NotifyGate gate(*server);
    gate.hold();
    Value paid = pay(signedBy(merchant, orderText()));
    EXPECT_EQ(paid["code"], Value("10000")) << paid["sub_msg"].stringValue();
    EXPECT_EQ(paid["merchant_state"], Value("pending"));
    EXPECT_EQ(trade()["state"], Value("TRADE_SUCCESS")) << "a trade paid stays paid";
    EXPECT_EQ(pay(signedBy(merchant, orderText()))["sub_code"], Value("ACQ.TRADE_HAS_SUCCESS")) << "paid once";
    gate.release();
    EXPECT_TRUE(eventually([&] { return trade()["merchant_state"] == Value("acknowledged"); }));
    EXPECT_EQ(state(77), 20);
    EXPECT_EQ(count("order_payments"), 1);
    EXPECT_EQ(count("alipay_trades"), 1);
}

TEST_F(AlipayActionsTest, TheProviderNotifiesAgainUntilTheShopAcknowledges) {
    shop::ShopOptions options;
    options.notices.firstPauseMs = 20;
    startWith(options);
    NotifyGate gate(*server);
    gate.refuseFirst(3);
    Value paid = pay(signedBy(merchant, orderText()));
    EXPECT_EQ(paid["code"], Value("10000"));
    EXPECT_TRUE(eventually([&] { return trade()["merchant_state"] == Value("acknowledged"); }));
    EXPECT_EQ(trade()["notify_attempts"].integerValue(), 3);
    EXPECT_EQ(gate.arrived(), 4);
    EXPECT_EQ(state(77), 20);
    EXPECT_EQ(count("order_payments"), 1);
}

// A shop that does not answer (as against one that refuses) is notified until it answers, however
// many times that takes.
TEST_F(AlipayActionsTest, AShopThatDoesNotAnswerIsNotifiedUntilItDoes) {
    shop::ShopOptions options;
    options.notices.firstPauseMs = 10;
    options.notices.longestPauseMs = 20;
    startWith(options);
    const int unanswered = options.notices.mostRefusals + 3;
    NotifyGate gate(*server);
    gate.failFirst(unanswered);
    EXPECT_EQ(pay(signedBy(merchant, orderText()))["code"].stringValue(), "10000");
    EXPECT_TRUE(eventually([&] { return trade()["merchant_state"] == Value("acknowledged"); }));
    EXPECT_EQ(trade()["notify_attempts"].integerValue(), unanswered);
    EXPECT_EQ(state(77), 20);
}

// The shop took the notice but its answer was lost: the provider learns from the shop's record
// that the payment was taken, neither refunding it nor notifying it for ever.
TEST_F(AlipayActionsTest, ATakenPaymentWhoseAnswerWasLostIsAcknowledged) {
    NotifyGate gate(*server);
    gate.loseAnswers(1);
    Value paid = pay(signedBy(merchant, orderText()));
    EXPECT_EQ(paid["code"], Value("10000")) << paid["sub_msg"].stringValue();
    EXPECT_EQ(paid["merchant_state"], Value("acknowledged"));
    EXPECT_EQ(trade()["state"], Value("TRADE_SUCCESS"));
    EXPECT_EQ(state(77), 20);
    EXPECT_EQ(count("order_payments"), 1);
}

// The order cancelled, or paid another way, between the payment and the shop's answer: the shop
// can never take the payment, so the provider gives the money back and says so. An order paid
// with no payment the shop holds for it (as an older version left some) keeps the payment: it is
// not refunded. Each case pays an order of its own.
TEST_F(AlipayActionsTest, APaymentIsRefundedOnlyWhenItsOrderCanNeverTakeIt) {
    struct Case {
        int order;
        const char* what;
        const char* change;
        const char* subCode;  // empty: the payment stands
        const char* tradeState;
        const char* merchantState;
        long long payments;
    };
    for (const Case& c : {Case{91, "cancelled", "UPDATE orders SET state = 0 WHERE id = 91", "ACQ.TRADE_REFUNDED",
                               "TRADE_CLOSED", "refunded", 0},
                          Case{92, "paid another way",
                               "UPDATE orders SET state = 20 WHERE id = 92; INSERT INTO order_payments (provider, "
                               "transaction_id, order_id, amount_fen) VALUES ('wxpay', '4200000009', 92, 14435)",
                               "ACQ.TRADE_REFUNDED", "TRADE_CLOSED", "refunded", 1},
                          Case{93, "paid, no payment held for it", "UPDATE orders SET state = 20 WHERE id = 93", "",
                               "TRADE_SUCCESS", "pending", 0}}) {
        std::string id = std::to_string(c.order);
        server->database().run("INSERT INTO orders (id, user_id, order_sn, amount) VALUES (?, 7, ?, '144.35')",
                               {c.order, "KV" + id});
        NotifyGate gate(*server);
        gate.beforeNotice([&] { server->database().exec(c.change); });
        Value answer = pay(signedBy(merchant, orderText(id, "144.35", "订单号: KV" + id)));
        Value trade = server->database().queryOne("SELECT state, merchant_state FROM alipay_trades WHERE out_trade_no = ?", {id});
        if (*c.subCode) {
            EXPECT_EQ(answer["code"].stringValue(), "40004") << c.what;
            EXPECT_EQ(answer["sub_code"].stringValue(), c.subCode) << c.what;
            EXPECT_EQ(answer["sub_msg"].stringValue(), "商户未能接受这笔支付，款项已原路退回") << c.what;
        } else {
            EXPECT_EQ(answer["code"].stringValue(), "10000") << c.what;
        }
        EXPECT_EQ(trade["state"].stringValue(), c.tradeState) << c.what;
        EXPECT_EQ(trade["merchant_state"].stringValue(), c.merchantState) << c.what;
        EXPECT_EQ(server->database().queryOne("SELECT COUNT(*) AS n FROM order_payments WHERE order_id = ?",
                                              {c.order})["n"].integerValue(),
                  c.payments)
            << c.what;
    }
}

// A trade the server recorded but never notified (it stopped first) is notified when it starts.
TEST_F(AlipayActionsTest, PendingTradesAreNotifiedAtTheStart) {
    server->stop();  // the trade written while nothing delivers: only the start can notify it
    server->database().run("INSERT INTO alipay_trades (trade_no, out_trade_no, total_fee, state, merchant_state, "
                           "next_notify_at) VALUES ('2026121500000000000000000001', '77', '144.35', 'TRADE_SUCCESS', "
                           "'pending', 99999999999)");
    ASSERT_TRUE(server->start(0));
    // The shop marks its order paid before its answer reaches the provider: the provider's record
    // is the later of the two.
    EXPECT_TRUE(eventually([&] { return trade()["merchant_state"] == Value("acknowledged"); }));
    EXPECT_EQ(state(77), 20);
    EXPECT_EQ(count("order_payments"), 1);
}

// The shop's own questions and notices take no client connection: with one connection allowed to
// the loopback address, the payment that holds it is made and acknowledged.
TEST_F(AlipayActionsTest, ProviderCallsNeedNoClientConnection) {
    shop::ShopOptions options;
    options.maxConnectionsPerPeer = 1;
    options.maxConnections = 2;
    startWith(options);
    Value paid = pay(signedBy(merchant, orderText()));
    EXPECT_EQ(paid["code"], Value("10000")) << paid["sub_msg"].stringValue();
    EXPECT_EQ(paid["merchant_state"], Value("acknowledged"));
    EXPECT_EQ(state(77), 20);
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
    kit::Bytes der = kit::Base64::decode(key).value_or(kit::Bytes{});
    const unsigned char* bytes = der.data();
    EVP_PKEY* made = d2i_AutoPrivateKey(nullptr, &bytes, static_cast<long>(der.size()));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(EVP_PKEY_get_bits(made), 2048);
    EVP_PKEY_free(made);
    std::filesystem::remove_all(folder);
}

// A key an installation made before keys were 2048 bits stays its key and still signs.
TEST_F(AlipayActionsTest, AnEarlierSmallerKeyKeepsWorking) {
    std::filesystem::path folder = std::filesystem::path(server->dataFolder()).parent_path() /
                                   ("alipay-old-key-" + std::to_string(::getpid()));
    std::string older = kit::RsaSha1::makePrivateKey(1024).value_or("");
    std::filesystem::create_directories(folder / "keys");
    ASSERT_TRUE(kit::AtomicFile::write((folder / "keys/alipay-provider").string(), older, 0600));
    shop::ShopOptions options;
    options.dataFolder = folder.string();
    startWith(options);
    EXPECT_EQ(server->alipayProviderKey(), older);
    Value paid = pay(signedBy(merchant, orderText()));
    EXPECT_EQ(paid["merchant_state"], Value("acknowledged")) << "its notices verify";
    EXPECT_EQ(state(77), 20);
    client.reset();
    server.reset();
    std::filesystem::remove_all(folder);
}

// Sixteen other spellings of order 77's id, each of which a reading of numbers takes for 77.
constexpr const char* kOtherSpellingsOf77[] = {"077",  "0077",  "000000000000000077", "0000077", "00000000077", "+77",
                                               "+077", "77.0",  "77.",                "77.00",   "077.0",       "7.7e1",
                                               "7.7E1", "77e0", "770e-1",             "0x4D"};

// Only the order's own spelling of its id names it. "077" and "0077" would be further payments of
// order 77: paid at Alipay while the shop is slow, and all but one refunded once it answers.
TEST_F(AlipayActionsTest, AnOrderIdSpelledAnyOtherWayNamesNoOrder) {
    shop::ShopOptions options;
    options.notices.answerWaitMs = 50;
    startWith(options);
    NotifyGate gate(*server);
    gate.hold();
    EXPECT_EQ(pay(signedBy(merchant, orderText("77")))["code"].stringValue(), "10000");
    for (const char* spelling : kOtherSpellingsOf77) {
        Value refused = pay(signedBy(merchant, orderText(spelling)));
        EXPECT_EQ(refused["sub_code"].stringValue(), "ACQ.TRADE_NOT_EXIST") << spelling;
    }
    gate.release();
    EXPECT_TRUE(eventually([&] { return count("alipay_trades WHERE merchant_state = 'pending'") == 0; }));
    EXPECT_EQ(count("alipay_trades"), 1);
    EXPECT_EQ(count("alipay_trades WHERE state = 'TRADE_CLOSED'"), 0) << "nothing paid to be refunded";
    EXPECT_EQ(state(77), 20);
    EXPECT_EQ(count("order_payments"), 1);
}

// A backlog of notices the shop is slow to take (every pending one is delivered at a start) holds
// no payment's own notice: the payer's answer says whether the shop took it.
TEST_F(AlipayActionsTest, APaymentsOwnNoticeGoesBeforeABacklog) {
    // The backlog is written, and held, while nothing delivers: the start delivers all of it.
    server->stop();
    for (int id = 101; id <= 108; ++id) {
        server->database().run("INSERT INTO orders (id, user_id, order_sn, amount) VALUES (?, 7, ?, '9.90')",
                               {id, "KV" + std::to_string(id)});
        server->database().run("INSERT INTO alipay_trades (trade_no, out_trade_no, total_fee, state, merchant_state) "
                               "VALUES (?, ?, '9.90', 'TRADE_SUCCESS', 'pending')",
                               {"20261215000000000000000" + std::to_string(id), std::to_string(id)});
    }
    NotifyGate gate(*server);
    gate.holdWhere([](const std::string& body) { return body.find("out_trade_no=77&") == std::string::npos; });
    ASSERT_TRUE(server->start(0));
    client = std::make_unique<httplib::Client>("127.0.0.1", server->port());
    client->set_read_timeout(20, 0);
    ASSERT_TRUE(eventually([&] { return gate.arrived() >= 3; })) << "the backlog is being delivered";
    Value paid = pay(signedBy(merchant, orderText()));
    EXPECT_EQ(paid["code"].stringValue(), "10000") << paid["sub_msg"].stringValue();
    EXPECT_EQ(paid["merchant_state"].stringValue(), "acknowledged");
    EXPECT_EQ(state(77), 20);
    gate.release();
    EXPECT_TRUE(eventually([&] { return count("alipay_trades WHERE merchant_state = 'pending'") == 0; }));
    EXPECT_EQ(count("order_payments"), 9);
}

// The server stopped while the shop is slow to take a payment's notice: the stop waits for no
// notice, and the payment, still pending, is delivered after the next start.
TEST_F(AlipayActionsTest, AStopWhileTheShopIsSlowLosesNoPayment) {
    shop::ShopOptions options;
    options.notices.answerWaitMs = 50;
    startWith(options);
    NotifyGate gate(*server);
    gate.hold();
    EXPECT_EQ(pay(signedBy(merchant, orderText()))["merchant_state"].stringValue(), "pending");
    ASSERT_TRUE(eventually([&] { return gate.arrived() == 1; }));
    server->stop();
    EXPECT_EQ(trade()["merchant_state"].stringValue(), "pending");
    EXPECT_EQ(state(77), 10);
    gate.release();
    ASSERT_TRUE(server->start(0));
    EXPECT_TRUE(eventually([&] { return trade()["merchant_state"] == Value("acknowledged"); }));
    EXPECT_EQ(state(77), 20);
    EXPECT_EQ(count("order_payments"), 1);
}

// A notice the shop refuses while its order could still take it (a refusal not for its order's
// sake) is tried a bounded number of times, then left and logged; the next start tries it again.
TEST_F(AlipayActionsTest, ANoticeRefusedForAnotherReasonIsLeftAfterBoundedTries) {
    shop::ShopOptions options;
    options.notices.firstPauseMs = 10;
    options.notices.longestPauseMs = 20;
    startWith(options);
    const long long bound = options.notices.mostRefusals;
    std::vector<std::string> lines;
    std::mutex linesMutex;
    kit::Log::setSink([&](const std::string& line) {
        std::lock_guard lock(linesMutex);
        lines.push_back(line);
    });
    NotifyGate gate(*server);
    gate.refuseFirst(1000);
    Value paid = pay(signedBy(merchant, orderText()));
    EXPECT_EQ(paid["code"].stringValue(), "10000");
    double now = kit::Date::now();
    EXPECT_TRUE(eventually([&] {
        return !server->database()
                    .queryOne("SELECT 1 FROM alipay_trades WHERE notify_attempts = ? AND next_notify_at > ?",
                              {bound, now + 365 * 86400.0})
                    .isNil();
    })) << "left after " << bound << " refusals";
    EXPECT_EQ(gate.arrived(), bound);
    EXPECT_EQ(trade()["merchant_state"].stringValue(), "pending") << "neither refunded nor acknowledged";
    {
        std::lock_guard lock(linesMutex);
        std::string tradeNo = paid["trade_no"].stringValue();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(tradeNo) != std::string::npos && line.find("left") != std::string::npos;
        })) << "the log names the payment left";
    }
    kit::Log::setSink(nullptr);
    gate.refuseFirst(0);
    server->stop();
    ASSERT_TRUE(server->start(0));
    EXPECT_TRUE(eventually([&] { return trade()["merchant_state"] == Value("acknowledged"); })) << "a start delivers it again";
    EXPECT_EQ(state(77), 20);
}
