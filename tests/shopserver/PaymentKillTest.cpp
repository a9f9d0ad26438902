// The server program killed outright during payments, on either road (an Alipay order string, a
// WeChat prepay), at points spread from the payment's request to its answer (0 to 12 ms in a
// release build; a payment of this build is timed first), and started again: every order paid at
// the provider ends paid at the shop with one payment row, the others can still be paid, and no
// order is paid twice at the provider.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "kit/foundation/AlipayNotice.h"
#include "kit/foundation/Base64.h"
#include "kit/foundation/Config.h"
#include "kit/foundation/PercentEscape.h"
#include "kit/foundation/XmlFields.h"
#include "shopserver/Database.h"
#include "tests/ordering/OpenSslTool.h"
#include "tests/shopserver/NotifyGate.h"
#include "tests/shopserver/ShopServerFixture.h"
#include "tests/shopserver/ShopServerProcess.h"
#include "tests/shopserver/WxpaySigning.h"

using kit::Value;
using namespace shoptest;

namespace {

constexpr const char* kPartner = "2088102175236014";
constexpr int kOrdersPerRoad = 7;  // one more of each road is paid whole, to time the road
constexpr const char* kAmount = "0.53";

class PaymentKillTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(shopServerProgram())) GTEST_SKIP() << "the server program is not built";
        _folder = std::filesystem::temp_directory_path() / ("payment-kill-" + std::to_string(getpid()));
        std::filesystem::create_directories(_folder);
        _database = (_folder / "shop.sqlite").string();
        std::ofstream((_folder / "kelvora.conf").string())
            << "alipay.partner = " << kPartner << "\nalipay.publickey = " << _merchant.publicKeyText()
            << "\nwechat.appid = " << kWxpayAppid << "\nwxpay.mchid = " << kWxpayMchid << "\nwxpay.key = " << kWxpayKey
            << "\nwxpay.endpoint =\n";
        setenv("KELVORA_CONFIG", (_folder / "kelvora.conf").c_str(), 1);
        shop::ShopOptions options;
        options.databasePath = _database;
        shop::ShopServer setup(options);
        setup.database().exec("INSERT INTO users (id, mobile, password_hash) VALUES (7, '13800000007', 'x')");
        for (int id = 1; id <= 2 * kOrdersPerRoad + 2; ++id) {
            setup.database().run("INSERT INTO orders (id, user_id, order_sn, amount) VALUES (?, 7, ?, ?)",
                                 {id, "KV" + std::to_string(id), kAmount});
        }
    }
    void TearDown() override {
        unsetenv("KELVORA_CONFIG");
        std::error_code ignored;
        if (!_folder.empty()) std::filesystem::remove_all(_folder, ignored);
    }

    std::string alipayOrder(int orderId, const std::string& notifyUrl) {
        std::string text = std::string("partner=\"") + kPartner + "\"&out_trade_no=\"" + std::to_string(orderId) +
                           "\"&subject=\"Kelvora支付\"&body=\"KV" + std::to_string(orderId) + "\"&total_fee=\"" + kAmount +
                           "\"&notify_url=\"" + notifyUrl + "\"&service=\"mobile.securitypay.pay\"&payment_type=\"1\"";
        std::string signature = kit::Base64::encode(std::string_view(_merchant.signWithProgram(text)));
        return text + "&sign=\"" + kit::PercentEscape::escape(signature) + "\"&sign_type=\"RSA\"";
    }
    static std::string unifiedOrder(int orderId, const std::string& notifyUrl) {
        return signedDocument({{"appid", kWxpayAppid}, {"body", "Kelvora支付"}, {"mch_id", kWxpayMchid},
                               {"nonce_str", "N1"}, {"notify_url", notifyUrl}, {"out_trade_no", std::to_string(orderId)},
                               {"spbill_create_ip", "10.0.0.1"}, {"total_fee", "53"}, {"trade_type", "APP"}});
    }
    static std::string appPayment(const std::string& prepayId) {
        return signedDocument({{"appid", kWxpayAppid}, {"noncestr", "N2"}, {"package", "Sign=WXPay"},
                               {"partnerid", kWxpayMchid}, {"prepayid", prepayId}, {"timestamp", "1412000000"}});
    }
    static std::string notifyUrl(const ShopServerProcess& process) {
        return "http://127.0.0.1:" + std::to_string(process.port()) + "/pay/notify";
    }
    static Value postXml(int port, const std::string& path, const std::string& body) {
        httplib::Client http("127.0.0.1", port);
        http.set_read_timeout(20, 0);
        auto result = http.Post(path.c_str(), body, "text/xml");
        return result ? kit::XmlFields::parse(result->body) : Value();
    }

    // Starts the program, sends the payment and kills the program the given time after the request.
    void payAndKill(int delayMs, const std::function<void(ShopServerProcess&)>& prepare,
                    const std::function<void(int port)>& payment) {
        ShopServerProcess process({"--port", "0", "--db", _database});
        ASSERT_GT(process.port(), 0);
        prepare(process);
        std::thread paying([&] { payment(process.port()); });
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        process.stop(SIGKILL);
        paying.join();
    }

    // How long a whole payment of each road takes with this build, in ms (the orders after the others).
    std::pair<int, int> roadTimes() {
        ShopServerProcess process({"--port", "0", "--db", _database});
        auto timed = [](const std::function<void()>& work) {
            auto start = std::chrono::steady_clock::now();
            work();
            return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
        };
        int alipayOrderId = 2 * kOrdersPerRoad + 1, wechatOrderId = 2 * kOrdersPerRoad + 2;
        int alipay = timed([&] {
            httplib::Client http("127.0.0.1", process.port());
            http.Post("/alipay/pay", alipayOrder(alipayOrderId, notifyUrl(process)), "text/plain");
        });
        std::string prepay = postXml(process.port(), "/pay/unifiedorder", unifiedOrder(wechatOrderId, notifyUrl(process)))["prepay_id"].stringValue();
        int wechat = timed([&] { postXml(process.port(), "/pay/apppay", appPayment(prepay)); });
        return {alipay, wechat};
    }

    long long scalar(shop::Database& db, const std::string& sql, int orderId) {
        return db.queryOne(sql, {orderId})["n"].integerValue();
    }

    OpenSslTool _merchant;
    std::filesystem::path _folder;
    std::string _database;
};

}  // namespace

TEST_F(PaymentKillTest, EveryOrderPaidAtTheProviderEndsPaidOnceAtTheShop) {
    auto [alipayMs, wechatMs] = roadTimes();
    std::vector<std::string> prepays(2 * kOrdersPerRoad + 1);
    for (int i = 0; i < kOrdersPerRoad; ++i) {
        int alipayOrderId = 1 + i, wechatOrderId = 1 + kOrdersPerRoad + i;
        payAndKill(
            std::max(2 * i, alipayMs * i / (kOrdersPerRoad - 1)), [](ShopServerProcess&) {},
            [&](int port) {
                httplib::Client http("127.0.0.1", port);
                http.Post("/alipay/pay", alipayOrder(alipayOrderId, "http://127.0.0.1:" + std::to_string(port) + "/pay/notify"),
                          "text/plain");
            });
        payAndKill(
            std::max(2 * i, wechatMs * i / (kOrdersPerRoad - 1)),
            [&](ShopServerProcess& process) {
                prepays[wechatOrderId] = postXml(process.port(), "/pay/unifiedorder",
                                                 unifiedOrder(wechatOrderId, notifyUrl(process)))["prepay_id"]
                                             .stringValue();
                ASSERT_FALSE(prepays[wechatOrderId].empty());
            },
            [&](int port) { postXml(port, "/pay/apppay", appPayment(prepays[wechatOrderId])); });
    }

    ShopServerProcess restarted({"--port", "0", "--db", _database});
    ASSERT_GT(restarted.port(), 0);
    shop::Database db(_database);
    int paidBeforeRestart = 0;
    for (int id = 1; id <= 2 * kOrdersPerRoad; ++id) {
        bool alipay = id <= kOrdersPerRoad;
        long long paidAtProvider =
            alipay ? scalar(db, "SELECT COUNT(*) AS n FROM alipay_trades WHERE out_trade_no = ? AND state = 'TRADE_SUCCESS'", id)
                   : scalar(db, "SELECT COUNT(*) AS n FROM wxpay_orders WHERE out_trade_no = ? AND state = 'SUCCESS'", id);
        if (paidAtProvider > 0) {
            ++paidBeforeRestart;
            EXPECT_TRUE(eventually([&] { return scalar(db, "SELECT state AS n FROM orders WHERE id = ?", id) == 20; }))
                << "order " << id << " was paid at the provider";
            if (!alipay) {
                Value again = postXml(restarted.port(), "/pay/unifiedorder", unifiedOrder(id, notifyUrl(restarted)));
                EXPECT_EQ(again["err_code"], Value("ORDERPAID")) << "no second prepay of order " << id;
                EXPECT_EQ(postXml(restarted.port(), "/pay/apppay", appPayment(prepays[id]))["return_code"], Value("FAIL"));
            }
        } else if (alipay) {
            httplib::Client http("127.0.0.1", restarted.port());
            auto paid = http.Post("/alipay/pay", alipayOrder(id, notifyUrl(restarted)), "text/plain");
            ASSERT_TRUE(paid);
            EXPECT_EQ(kit::AlipayNotice::parseForm(paid->body)["code"], Value("10000")) << "order " << id << ": " << paid->body;
        } else {
            Value fresh = postXml(restarted.port(), "/pay/unifiedorder", unifiedOrder(id, notifyUrl(restarted)));
            Value paid = postXml(restarted.port(), "/pay/apppay", appPayment(fresh["prepay_id"].stringValue()));
            EXPECT_EQ(paid["result_code"], Value("SUCCESS")) << "order " << id;
        }
    }
    for (int id = 1; id <= 2 * kOrdersPerRoad; ++id) {
        EXPECT_TRUE(eventually([&] { return scalar(db, "SELECT state AS n FROM orders WHERE id = ?", id) == 20; })) << id;
        EXPECT_EQ(scalar(db, "SELECT COUNT(*) AS n FROM order_payments WHERE order_id = ?", id), 1) << id;
        EXPECT_EQ(scalar(db,
                         "SELECT (SELECT COUNT(*) FROM alipay_trades WHERE out_trade_no = ?1 AND state = 'TRADE_SUCCESS') + "
                         "(SELECT COUNT(*) FROM wxpay_orders WHERE out_trade_no = ?1 AND state = 'SUCCESS') AS n",
                         id),
                  1)
            << "order " << id << " paid once at the provider";
    }
    std::printf("a whole payment: Alipay %d ms, WeChat %d ms; orders paid at the provider before the restart: %d of %d\n",
                alipayMs, wechatMs, paidBeforeRestart, 2 * kOrdersPerRoad);
}
