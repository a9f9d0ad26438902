// The providers' outboxes find the notices to deliver again on an index of their tables: a shop
// with a long history of acknowledged payments costs each sweep nothing.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "shopserver/Database.h"
#include "shopserver/Schema.h"
#include "shopserver/actions/AlipayActions.h"
#include "shopserver/actions/WxpayActions.h"
#include "shopserver/actions/PaymentOutbox.h"

namespace {

// Counts the rows SQLite stepped through in full scans of tables, over every statement run while
// it is installed.
class FullScanCounter {
public:
    explicit FullScanCounter(shop::Database& db) : _db(db) {
        sqlite3_trace_v2(db.handle(), SQLITE_TRACE_PROFILE, &FullScanCounter::profiled, this);
    }
    ~FullScanCounter() { sqlite3_trace_v2(_db.handle(), 0, nullptr, nullptr); }
    int steps() const { return _steps; }

private:
    static int profiled(unsigned, void* self, void* statement, void*) {
        static_cast<FullScanCounter*>(self)->_steps +=
            sqlite3_stmt_status(static_cast<sqlite3_stmt*>(statement), SQLITE_STMTSTATUS_FULLSCAN_STEP, 1);
        return 0;
    }

    shop::Database& _db;
    int _steps = 0;
};

}  // namespace

TEST(PaymentOutboxTest, DueNoticesAreFoundOnAnIndex) {
    shop::Database db;
    shop::Schema::create(db);
    db.transaction([&] {
        for (int i = 0; i < 2000; ++i) {
            std::string n = std::to_string(i);
            db.run("INSERT INTO alipay_trades (trade_no, out_trade_no, total_fee, state) VALUES (?, ?, '1.00', "
                   "'TRADE_SUCCESS')",
                   {"T" + n, n});
            db.run("INSERT INTO wxpay_orders (prepay_id, out_trade_no, total_fee, state) VALUES (?, ?, 100, ?)",
                   {"wx" + n, n, i % 2 ? "SUCCESS" : "NOTPAY"});
        }
        db.run("INSERT INTO alipay_trades (trade_no, out_trade_no, total_fee, state, merchant_state, next_notify_at) "
               "VALUES ('Tdue', '9001', '1.00', 'TRADE_SUCCESS', 'pending', 100), "
               "('Tlater', '9002', '1.00', 'TRADE_SUCCESS', 'pending', 5000)");
        db.run("INSERT INTO wxpay_orders (prepay_id, out_trade_no, total_fee, state, merchant_state, next_notify_at) "
               "VALUES ('wxdue', '9003', 100, 'SUCCESS', 'pending', 200)");
    });
    FullScanCounter scans(db);
    EXPECT_EQ(shop::alipayOutbox().due(db, 1000), std::vector<std::string>{"Tdue"});
    EXPECT_EQ(shop::wxpayOutbox().due(db, 1000), std::vector<std::string>{"wxdue"});
    EXPECT_EQ(shop::alipayOutbox().nextDue(db), 100);
    EXPECT_EQ(shop::wxpayOutbox().nextDue(db), 200);
    EXPECT_EQ(scans.steps(), 0);
}
