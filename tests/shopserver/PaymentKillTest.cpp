// The server program killed outright during payments, on either road (an Alipay order string, a
// WeChat prepay), at points spread from the payment's request to its answer (a payment of this
// build is timed first), and started again: every order paid at the provider ends paid at the
// shop with one payment row, the others can still be paid, and no order is paid twice at the
// provider. Each kill is classed by what the database holds after it; the kills of each road
// must include one between the trade and its acknowledgement (paid at the provider, the shop's
// answer not recorded), the point a restart has to mend. That window lasts a millisecond or so,
// and on a loaded machine a kill timed from the request lands anywhere: when the spread points
// miss it, the program is let run a little at a time and killed at the first pause that finds
// the payment inside it.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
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
constexpr int kSpreadKills = 7;     // per road, spread over the payment's time
constexpr int kSteppedKills = 3;    // at most, per road, to find the window before the acknowledgement
constexpr int kOrdersPerRoad = kSpreadKills + kSteppedKills;  // one more of each road is paid whole, to time it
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

    enum class KillPoint { BeforeTrade, BeforeAcknowledgement, AfterAcknowledgement };
    // Kills the program while its payment runs.
    using Killer = std::function<void(ShopServerProcess&)>;

    // Starts the program, sends the payment and lets the killer end the program.
    void payAndKill(const Killer& kill, const std::function<void(ShopServerProcess&)>& prepare,
                    const std::function<void(int port)>& payment) {
        ShopServerProcess process({"--port", "0", "--db", _database});
        ASSERT_GT(process.port(), 0);
        prepare(process);
        std::thread paying([&] { payment(process.port()); });
        kill(process);
        paying.join();
    }

    // The given time after the request.
    static Killer killAfter(int delayUs) {
        return [delayUs](ShopServerProcess& process) {
            std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
            process.stop(SIGKILL);
        };
    }

    // At the first pause that finds the trade recorded and not acknowledged: the program runs a
    // tenth of a millisecond at a time and is held still while the provider's table is read, so a
    // loaded machine only makes the steps longer, never skips the window.
    Killer killInTheWindow(bool alipay, int orderId) {
        return [this, alipay, orderId](ShopServerProcess& process) {
            shop::Database db(_database);
            auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            auto notYet = [&] {
                try {
                    return killPointOf(db, alipay, orderId) == KillPoint::BeforeTrade;
                } catch (const shop::DatabaseError&) {
                    return true;  // held still inside a step SQLite could not read past: step on
                }
            };
            while (process.pause() && notYet() && std::chrono::steady_clock::now() < giveUp) {
                process.resume();
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            }
            process.stop(SIGKILL);
        };
    }

    // Where the payment of the order is, read from the provider's table (committed rows only).
    static KillPoint killPointOf(shop::Database& db, bool alipay, int orderId) {
        Value paid = db.queryOne(alipay ? "SELECT merchant_state FROM alipay_trades WHERE out_trade_no = ? AND state = 'TRADE_SUCCESS'"
                                        : "SELECT merchant_state FROM wxpay_orders WHERE out_trade_no = ? AND state = 'SUCCESS'",
                                 {std::to_string(orderId)});
        if (paid.isNil()) return KillPoint::BeforeTrade;
        return paid["merchant_state"] == Value("acknowledged") ? KillPoint::AfterAcknowledgement
                                                               : KillPoint::BeforeAcknowledgement;
    }
    // Where the kill fell on the order's payment, read from the provider's table it left.
    KillPoint killPointOf(bool alipay, int orderId) {
        shop::Database db(_database);
        return killPointOf(db, alipay, orderId);
    }

    KillPoint killAlipayPayment(int orderId, const Killer& kill) {
        payAndKill(
            kill, [](ShopServerProcess&) {},
            [&](int port) {
                httplib::Client http("127.0.0.1", port);
                http.set_read_timeout(20, 0);
                http.Post("/alipay/pay", alipayOrder(orderId, "http://127.0.0.1:" + std::to_string(port) + "/pay/notify"),
                          "text/plain");
            });
        return killPointOf(true, orderId);
    }

    KillPoint killWechatPayment(int orderId, const Killer& kill) {
        payAndKill(
            kill,
            [&](ShopServerProcess& process) {
                _prepays[orderId] =
                    postXml(process.port(), "/pay/unifiedorder", unifiedOrder(orderId, notifyUrl(process)))["prepay_id"]
                        .stringValue();
                ASSERT_FALSE(_prepays[orderId].empty());
            },
            [&](int port) { postXml(port, "/pay/apppay", appPayment(_prepays[orderId])); });
        return killPointOf(false, orderId);
    }

    // Kills payments of one road, first at points spread over its time, then (when none fell
    // there) inside the window before the acknowledgement; answers how many kills fell in it.
    int killsBeforeAcknowledgement(int roadUs, int firstOrder, bool alipay) {
        auto kill = [&](int orderId, const Killer& killer) {
            return alipay ? killAlipayPayment(orderId, killer) : killWechatPayment(orderId, killer);
        };
        int inWindow = 0, order = firstOrder;
        for (int i = 0; i < kSpreadKills; ++i) {
            int delayUs = std::max(2000 * i, roadUs * i / (kSpreadKills - 1));
            if (kill(order++, killAfter(delayUs)) == KillPoint::BeforeAcknowledgement) ++inWindow;
        }
        for (int i = 0; i < kSteppedKills && inWindow == 0; ++i, ++order) {
            if (kill(order, killInTheWindow(alipay, order)) == KillPoint::BeforeAcknowledgement) ++inWindow;
        }
        return inWindow;
    }

    // How long a whole payment of each road takes with this build, in microseconds (the orders
    // after the others).
    std::pair<int, int> roadTimes() {
        ShopServerProcess process({"--port", "0", "--db", _database});
        auto timed = [](const std::function<void()>& work) {
            auto start = std::chrono::steady_clock::now();
            work();
            return static_cast<int>(std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count());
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
    std::map<int, std::string> _prepays;  // of each WeChat order
    std::filesystem::path _folder;
    std::string _database;
};

}  // namespace

TEST_F(PaymentKillTest, EveryOrderPaidAtTheProviderEndsPaidOnceAtTheShop) {
    auto [alipayUs, wechatUs] = roadTimes();
    int alipayInWindow = killsBeforeAcknowledgement(alipayUs, 1, true);
    int wechatInWindow = killsBeforeAcknowledgement(wechatUs, 1 + kOrdersPerRoad, false);
    EXPECT_GT(alipayInWindow, 0) << "no Alipay kill fell between the trade and its acknowledgement";
    EXPECT_GT(wechatInWindow, 0) << "no WeChat kill fell between the trade and its acknowledgement";

    ShopServerProcess restarted({"--port", "0", "--db", _database});
    ASSERT_GT(restarted.port(), 0);
    shop::Database db(_database);
    for (int id = 1; id <= 2 * kOrdersPerRoad; ++id) {
        bool alipay = id <= kOrdersPerRoad;
        long long paidAtProvider =
            alipay ? scalar(db, "SELECT COUNT(*) AS n FROM alipay_trades WHERE out_trade_no = ? AND state = 'TRADE_SUCCESS'", id)
                   : scalar(db, "SELECT COUNT(*) AS n FROM wxpay_orders WHERE out_trade_no = ? AND state = 'SUCCESS'", id);
        if (paidAtProvider > 0) {
            EXPECT_TRUE(eventually([&] { return scalar(db, "SELECT state AS n FROM orders WHERE id = ?", id) == 20; }))
                << "order " << id << " was paid at the provider";
            if (!alipay) {
                Value again = postXml(restarted.port(), "/pay/unifiedorder", unifiedOrder(id, notifyUrl(restarted)));
                EXPECT_EQ(again["err_code"], Value("ORDERPAID")) << "no second prepay of order " << id;
                EXPECT_EQ(postXml(restarted.port(), "/pay/apppay", appPayment(_prepays[id]))["return_code"], Value("FAIL"));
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
    std::printf("a whole payment: Alipay %d us, WeChat %d us; kills between the trade and its acknowledgement: "
                "Alipay %d, WeChat %d\n",
                alipayUs, wechatUs, alipayInWindow, wechatInWindow);
}
