// A start on a database that an older version of the shop left. Its providers' tables hold
// payments made before the shop kept its own record of them (order_payments: the WeChat Pay
// stand-in of that time marked the order paid itself) or before the providers kept their notices.
// Those versions named an order by its id's digits, leading zeros and all ("06", "009"). The
// start refunds none that its order holds: a paid row whose order that version paid is written
// into the shop's record, one the shop never took is notified and taken, one whose order is gone
// (received and deleted by its shopper) is kept and logged, and only a payment its order can
// never take (cancelled, or paid by another payment) goes back.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "kit/foundation/Config.h"
#include "kit/foundation/Log.h"
#include "shopserver/Database.h"
#include "shopserver/ShopServer.h"
#include "tests/shopserver/NotifyGate.h"
#include "tests/shopserver/WxpaySigning.h"

using kit::Value;

namespace {

// The tables as the older versions made them (users and orders have not changed since).
constexpr const char* kShopTables = R"SQL(
CREATE TABLE users (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    mobile TEXT UNIQUE,
    password_hash TEXT NOT NULL,
    name TEXT NOT NULL DEFAULT '',
    avatar TEXT NOT NULL DEFAULT '',
    sex TEXT NOT NULL DEFAULT '',
    birthday TEXT NOT NULL DEFAULT '',
    created_at INTEGER NOT NULL DEFAULT (strftime('%s','now'))
);
CREATE TABLE orders (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    order_sn TEXT NOT NULL UNIQUE,
    state INTEGER NOT NULL DEFAULT 10,
    amount TEXT NOT NULL DEFAULT '0.00',
    goods_amount TEXT NOT NULL DEFAULT '0.00',
    tax TEXT NOT NULL DEFAULT '0.00',
    discount TEXT NOT NULL DEFAULT '0.00',
    store_id TEXT NOT NULL DEFAULT '',
    payment_id TEXT NOT NULL DEFAULT '',
    address_id INTEGER,
    coupon_id INTEGER,
    created_at INTEGER NOT NULL DEFAULT (strftime('%s','now'))
);
CREATE TABLE wxpay_orders (
    prepay_id TEXT PRIMARY KEY,
    out_trade_no TEXT NOT NULL,
    total_fee INTEGER NOT NULL,
    notify_url TEXT NOT NULL DEFAULT '',
    state TEXT NOT NULL DEFAULT 'NOTPAY',
    created_at INTEGER NOT NULL DEFAULT (strftime('%s','now'))
);
INSERT INTO users (id, mobile, password_hash) VALUES (7, '13800000007', 'x');
)SQL";

constexpr const char* kLedgerAndAlipayTables = R"SQL(
CREATE TABLE alipay_trades (
    trade_no TEXT PRIMARY KEY,
    out_trade_no TEXT NOT NULL,
    total_fee TEXT NOT NULL,
    state TEXT NOT NULL,
    created_at INTEGER NOT NULL DEFAULT (strftime('%s','now'))
);
CREATE TABLE order_payments (
    provider TEXT NOT NULL,
    transaction_id TEXT NOT NULL,
    order_id INTEGER NOT NULL,
    amount_fen INTEGER NOT NULL,
    paid_at INTEGER NOT NULL DEFAULT (strftime('%s','now')),
    PRIMARY KEY (provider, transaction_id)
);
)SQL";

struct OlderDatabase {
    const char* what;
    std::string tables;
    const char* rows;
    // Each provider row (prepay id or trade number) as "state merchant_state" after the start.
    std::map<std::string, std::string> rowsAfter;
    // Each order: its state after the start, and the transaction the shop's record holds for it.
    std::map<int, std::pair<int, std::string>> ordersAfter;
    // The provider rows the first start logs as kept, their orders gone.
    std::set<std::string> keptInLog;
};

void PrintTo(const OlderDatabase& older, std::ostream* out) { *out << older.what; }

class OlderPaymentsTest : public ::testing::TestWithParam<OlderDatabase> {
protected:
    void SetUp() override {
        _folder = std::filesystem::temp_directory_path() / ("older-payments-" + std::to_string(::getpid()));
        std::filesystem::remove_all(_folder);
        std::filesystem::create_directories(_folder);
        kit::Config::shared().set("wechat.appid", shoptest::kWxpayAppid);
        kit::Config::shared().set("wxpay.mchid", shoptest::kWxpayMchid);
        kit::Config::shared().set("wxpay.key", shoptest::kWxpayKey);
        kit::Config::shared().set("wxpay.endpoint", "");
    }
    void TearDown() override { std::filesystem::remove_all(_folder); }

    shop::ShopOptions options() const {
        shop::ShopOptions options;
        options.databasePath = (_folder / "shop.sqlite").string();
        return options;
    }

    static std::map<std::string, std::string> providerRows(shop::Database& db) {
        std::map<std::string, std::string> rows;
        const Value found = db.query("SELECT prepay_id AS id, state, merchant_state FROM wxpay_orders UNION ALL "
                                     "SELECT trade_no, state, merchant_state FROM alipay_trades");
        for (const Value& row : found.items()) {
            rows[row["id"].stringValue()] = row["state"].stringValue() + " " + row["merchant_state"].stringValue();
        }
        return rows;
    }
    static std::map<int, std::pair<int, std::string>> orders(shop::Database& db) {
        std::map<int, std::pair<int, std::string>> orders;
        const Value found = db.query("SELECT o.id, o.state, GROUP_CONCAT(p.transaction_id) AS paid FROM orders o "
                                     "LEFT JOIN order_payments p ON p.order_id = o.id GROUP BY o.id");
        for (const Value& row : found.items()) {
            orders[static_cast<int>(row["id"].integerValue())] = {static_cast<int>(row["state"].integerValue()),
                                                                  row["paid"].stringValue()};
        }
        return orders;
    }
    static long long pending(shop::Database& db) {
        return db.queryOne("SELECT (SELECT COUNT(*) FROM wxpay_orders WHERE merchant_state = 'pending') + "
                           "(SELECT COUNT(*) FROM alipay_trades WHERE merchant_state = 'pending') AS n")["n"]
            .integerValue();
    }

    std::filesystem::path _folder;
};

}  // namespace

TEST_P(OlderPaymentsTest, AStartRefundsNoPaymentItsOrderHolds) {
    const OlderDatabase& older = GetParam();
    {
        shop::Database db(options().databasePath);
        db.exec(older.tables);
        db.exec(older.rows);
    }
    std::vector<std::string> lines;
    std::mutex linesMutex;
    kit::Log::setSink([&](const std::string& line) {
        std::lock_guard lock(linesMutex);
        lines.push_back(line);
    });
    for (int start = 1; start <= 2; ++start) {
        shop::ShopServer server(options());
        ASSERT_TRUE(server.start(0)) << server.error();
        shop::Database& db = server.database();
        EXPECT_TRUE(shoptest::eventually([&] { return pending(db) == 0; })) << older.what;
        EXPECT_EQ(providerRows(db), older.rowsAfter) << older.what << ", start " << start;
        EXPECT_EQ(orders(db), older.ordersAfter) << older.what << ", start " << start;
        server.stop();
    }
    kit::Log::setSink(nullptr);
    std::lock_guard lock(linesMutex);
    for (const std::string& kept : older.keptInLog) {
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& line) {
                                    return line.find(kept) != std::string::npos && line.find("kept") != std::string::npos;
                                }),
                  1)
            << kept << " is logged as kept, at the first start only";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Versions, OlderPaymentsTest,
    ::testing::Values(
        // WeChat Pay's stand-in marked the shop's order paid itself; nothing else recorded it.
        OlderDatabase{"before the shop kept its payments",
                      kShopTables,
                      "INSERT INTO orders (id, user_id, order_sn, state, amount) VALUES (1, 7, 'KV1', 20, '0.53'), "
                      "(2, 7, 'KV2', 30, '0.53'), (3, 7, 'KV3', 10, '0.53'), (4, 7, 'KV4', 20, '0.53'), "
                      "(5, 7, 'KV5', 10, '0.53'), (6, 7, 'KV6', 20, '0.53');"
                      "INSERT INTO wxpay_orders (prepay_id, out_trade_no, total_fee, state, created_at) VALUES "
                      "('wx01', '1', 53, 'SUCCESS', 100), ('wx02', '2', 53, 'SUCCESS', 100), "
                      "('wx03', '3', 53, 'NOTPAY', 100), "
                      // two prepays of one order both paid (that stand-in checked only the prepay)
                      "('wx04a', '4', 53, 'SUCCESS', 100), ('wx04b', '4', 53, 'SUCCESS', 200), "
                      "('wx05a', '5', 53, 'NOTPAY', 100), ('wx05b', '5', 53, 'NOTPAY', 300), "
                      "('wx05c', '5', 53, 'NOTPAY', 200), "
                      // order 6 paid by a payment spelled "06"; order 7 paid, received and deleted
                      "('wx06', '06', 53, 'SUCCESS', 100), ('wx07', '7', 53, 'SUCCESS', 100);",
                      {{"wx01", "SUCCESS acknowledged"},
                       {"wx02", "SUCCESS acknowledged"},
                       {"wx03", "NOTPAY acknowledged"},
                       {"wx04a", "SUCCESS acknowledged"},
                       {"wx04b", "REFUND refunded"},  // the order's second payment
                       {"wx05b", "NOTPAY acknowledged"},
                       {"wx06", "SUCCESS acknowledged"},
                       {"wx07", "SUCCESS acknowledged"}},
                      {{1, {20, "4201"}},
                       {2, {30, "4202"}},
                       {3, {10, ""}},
                       {4, {20, "4204a"}},
                       {5, {10, ""}},
                       {6, {20, "4206"}}},
                      {"wx07"}},
        // The shop kept its payments, the providers not yet their notices: a payment from before
        // the ledger, one the shop took, one it never took, one whose order was cancelled since.
        OlderDatabase{"before the providers kept their notices",
                      std::string(kShopTables) + kLedgerAndAlipayTables,
                      "INSERT INTO orders (id, user_id, order_sn, state, amount) VALUES (1, 7, 'KV1', 20, '0.53'), "
                      "(2, 7, 'KV2', 40, '0.53'), (3, 7, 'KV3', 10, '144.35'), (6, 7, 'KV6', 0, '9.90'), "
                      "(8, 7, 'KV8', 10, '0.53'), (9, 7, 'KV9', 10, '9.90');"
                      // orders 8 and 9 paid at the provider, spelled as that version let them be,
                      // not yet taken
                      "INSERT INTO wxpay_orders (prepay_id, out_trade_no, total_fee, state) VALUES "
                      "('wx02', '2', 53, 'SUCCESS'), ('wx08', '08', 53, 'SUCCESS');"
                      "INSERT INTO alipay_trades (trade_no, out_trade_no, total_fee, state) VALUES "
                      "('2026120100000000000000000001', '1', '0.53', 'TRADE_SUCCESS'), "
                      "('2026120100000000000000000003', '3', '144.35', 'TRADE_SUCCESS'), "
                      "('2026120100000000000000000005', '5', '0.53', 'TRADE_SUCCESS'), "  // order 5 deleted
                      "('2026120100000000000000000006', '6', '9.90', 'TRADE_SUCCESS'), "
                      "('2026120100000000000000000009', '009', '9.90', 'TRADE_SUCCESS');"
                      "INSERT INTO order_payments (provider, transaction_id, order_id, amount_fen) VALUES "
                      "('alipay', '2026120100000000000000000001', 1, 53);",
                      {{"wx02", "SUCCESS acknowledged"},
                       {"wx08", "SUCCESS acknowledged"},
                       {"2026120100000000000000000001", "TRADE_SUCCESS acknowledged"},
                       {"2026120100000000000000000003", "TRADE_SUCCESS acknowledged"},
                       {"2026120100000000000000000005", "TRADE_SUCCESS acknowledged"},
                       {"2026120100000000000000000006", "TRADE_CLOSED refunded"},
                       {"2026120100000000000000000009", "TRADE_SUCCESS acknowledged"}},
                      {{1, {20, "2026120100000000000000000001"}},
                       {2, {40, "4202"}},
                       {3, {20, "2026120100000000000000000003"}},
                       {6, {0, ""}},
                       {8, {20, "4208"}},
                       {9, {20, "2026120100000000000000000009"}}},
                      {"2026120100000000000000000005"}}),
    [](const ::testing::TestParamInfo<OlderDatabase>& info) { return info.index == 0 ? "BeforeTheLedger" : "BeforeNotices"; });
