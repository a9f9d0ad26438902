#include "shopserver/Schema.h"

#include <string>

#include "shopserver/Database.h"
#include "shopserver/TokenStore.h"

namespace shop {

namespace {

// Times are seconds since 1970; money stays text as the shop shows it ("199.00").
constexpr const char* kSchema = R"SQL(
CREATE TABLE IF NOT EXISTS users (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    mobile TEXT UNIQUE,  -- NULL until a mobile number is bound (social accounts)
    password_hash TEXT NOT NULL,
    name TEXT NOT NULL DEFAULT '',
    avatar TEXT NOT NULL DEFAULT '',
    sex TEXT NOT NULL DEFAULT '',
    birthday TEXT NOT NULL DEFAULT '',
    created_at INTEGER NOT NULL DEFAULT (strftime('%s','now'))
);
-- Tokens and device identifiers are credentials: only their SHA-256 digests (hex) are kept.
CREATE TABLE IF NOT EXISTS device_logins (
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    device_digest TEXT NOT NULL,
    PRIMARY KEY (user_id, device_digest)
);
CREATE TABLE IF NOT EXISTS token_digests (
    digest TEXT PRIMARY KEY,
    user_id INTEGER REFERENCES users(id) ON DELETE SET NULL,
    device_digest TEXT NOT NULL DEFAULT '',
    created_at INTEGER NOT NULL DEFAULT (strftime('%s','now'))
);
CREATE TABLE IF NOT EXISTS cart (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    goods_id TEXT NOT NULL,
    num INTEGER NOT NULL DEFAULT 1,
    selected INTEGER NOT NULL DEFAULT 1,
    added_at INTEGER NOT NULL DEFAULT (strftime('%s','now')),
    UNIQUE (user_id, goods_id)
);
CREATE TABLE IF NOT EXISTS addresses (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    true_name TEXT NOT NULL DEFAULT '',
    mobile TEXT NOT NULL DEFAULT '',
    province TEXT NOT NULL DEFAULT '',
    city TEXT NOT NULL DEFAULT '',
    area TEXT NOT NULL DEFAULT '',
    area_info TEXT NOT NULL DEFAULT '',
    address TEXT NOT NULL DEFAULT '',
    id_card TEXT NOT NULL DEFAULT '',
    is_default INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS orders (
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
CREATE TABLE IF NOT EXISTS order_goods (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    order_id INTEGER NOT NULL REFERENCES orders(id) ON DELETE CASCADE,
    goods_id TEXT NOT NULL,
    num INTEGER NOT NULL DEFAULT 1,
    price TEXT NOT NULL DEFAULT '0.00',
    tax TEXT NOT NULL DEFAULT '0.00'
);
-- How many of each goods variant orders have taken from the seed catalogue's stock.
CREATE TABLE IF NOT EXISTS goods_sold (
    goods_id TEXT PRIMARY KEY,
    num INTEGER NOT NULL DEFAULT 0
);
-- kind: 1 goods, 2 store, 3 video, 4 article, as the favourite requests number them.
CREATE TABLE IF NOT EXISTS favourites (
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    kind INTEGER NOT NULL,
    item_id TEXT NOT NULL,
    added_at INTEGER NOT NULL DEFAULT (strftime('%s','now')),
    PRIMARY KEY (user_id, kind, item_id)
);
CREATE TABLE IF NOT EXISTS user_coupons (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    coupon_id TEXT NOT NULL,
    -- 0 not yet used, 1 used, 2 expired, as the coupon list's tabs number them less one.
    state INTEGER NOT NULL DEFAULT 0,
    received_at INTEGER NOT NULL DEFAULT (strftime('%s','now'))
);
-- An order's parcel: the carrier and tracking number once shipped, and its steps in the order they
-- happened (seq ascending; shown newest first).
CREATE TABLE IF NOT EXISTS order_shipping (
    order_id INTEGER PRIMARY KEY REFERENCES orders(id) ON DELETE CASCADE,
    carrier TEXT NOT NULL DEFAULT '',
    ship_code TEXT NOT NULL DEFAULT '',
    shipped_at INTEGER NOT NULL DEFAULT (strftime('%s','now'))
);
CREATE TABLE IF NOT EXISTS order_logistics (
    order_id INTEGER NOT NULL REFERENCES orders(id) ON DELETE CASCADE,
    seq INTEGER NOT NULL,
    context TEXT NOT NULL,
    happened_at INTEGER NOT NULL,
    PRIMARY KEY (order_id, seq)
);
-- One comment per goods of a received order, and its photos (paths under images/).
CREATE TABLE IF NOT EXISTS order_comments (
    order_id INTEGER NOT NULL REFERENCES orders(id) ON DELETE CASCADE,
    goods_id TEXT NOT NULL,
    text TEXT NOT NULL,
    created_at INTEGER NOT NULL DEFAULT (strftime('%s','now')),
    PRIMARY KEY (order_id, goods_id)
);
CREATE TABLE IF NOT EXISTS order_comment_photos (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    order_id INTEGER NOT NULL REFERENCES orders(id) ON DELETE CASCADE,
    goods_id TEXT NOT NULL,
    path TEXT NOT NULL
);
-- WeChat Pay's stand-in: the unified orders it took (state NOTPAY, SUCCESS, or REFUND when the
-- shop could not take the payment). Of a paid one, merchant_state tells whether the shop has
-- acknowledged its notice ('pending', 'acknowledged', 'refunded'; 'older' until the server's
-- start reads a row from before notices were kept); a pending one is notified again at
-- next_notify_at (seconds since 1970), after notify_attempts deliveries.
CREATE TABLE IF NOT EXISTS wxpay_orders (
    prepay_id TEXT PRIMARY KEY,
    out_trade_no TEXT NOT NULL,
    total_fee INTEGER NOT NULL,
    notify_url TEXT NOT NULL DEFAULT '',
    state TEXT NOT NULL DEFAULT 'NOTPAY',
    created_at INTEGER NOT NULL DEFAULT (strftime('%s','now')),
    merchant_state TEXT NOT NULL DEFAULT 'acknowledged',
    notify_attempts INTEGER NOT NULL DEFAULT 0,
    next_notify_at REAL NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS wxpay_orders_by_order ON wxpay_orders (out_trade_no, state);
-- One unpaid prepay per order and amount, given again to every later unified order of it.
CREATE UNIQUE INDEX IF NOT EXISTS wxpay_orders_one_unpaid ON wxpay_orders (out_trade_no, total_fee)
    WHERE state = 'NOTPAY';
-- The notices to deliver again, found without reading every payment ever made.
CREATE INDEX IF NOT EXISTS wxpay_orders_by_notice ON wxpay_orders (merchant_state, state, next_notify_at);
-- Alipay's stand-in's own records: the trades it made of the merchant's signed orders (state
-- TRADE_SUCCESS, or TRADE_CLOSED once refunded), with what the notice repeats of the order string
-- (order_details, a form) and the notice's delivery as in wxpay_orders.
CREATE TABLE IF NOT EXISTS alipay_trades (
    trade_no TEXT PRIMARY KEY,
    out_trade_no TEXT NOT NULL,
    total_fee TEXT NOT NULL,
    state TEXT NOT NULL,
    created_at INTEGER NOT NULL DEFAULT (strftime('%s','now')),
    merchant_state TEXT NOT NULL DEFAULT 'acknowledged',
    notify_attempts INTEGER NOT NULL DEFAULT 0,
    next_notify_at REAL NOT NULL DEFAULT 0,
    order_details TEXT NOT NULL DEFAULT ''
);
CREATE INDEX IF NOT EXISTS alipay_trades_by_order ON alipay_trades (out_trade_no, state);
CREATE INDEX IF NOT EXISTS alipay_trades_by_notice ON alipay_trades (merchant_state, state, next_notify_at);
-- The payments the providers notified and the shop took: one row per provider transaction.
CREATE TABLE IF NOT EXISTS order_payments (
    provider TEXT NOT NULL,
    transaction_id TEXT NOT NULL,
    order_id INTEGER NOT NULL,
    amount_fen INTEGER NOT NULL,
    paid_at INTEGER NOT NULL DEFAULT (strftime('%s','now')),
    PRIMARY KEY (provider, transaction_id)
);
-- The delivery address as it was when the order was submitted; later edits of the address book
-- do not reach it.
CREATE TABLE IF NOT EXISTS order_addresses (
    order_id INTEGER PRIMARY KEY REFERENCES orders(id) ON DELETE CASCADE,
    true_name TEXT NOT NULL DEFAULT '',
    mobile TEXT NOT NULL DEFAULT '',
    province TEXT NOT NULL DEFAULT '',
    city TEXT NOT NULL DEFAULT '',
    area TEXT NOT NULL DEFAULT '',
    area_info TEXT NOT NULL DEFAULT '',
    address TEXT NOT NULL DEFAULT '',
    id_card TEXT NOT NULL DEFAULT ''
);
-- Accounts of social platforms (platform: 1 WeChat, 2 QQ, 3 Sina Weibo) and the user each logs in as.
CREATE TABLE IF NOT EXISTS social_accounts (
    platform INTEGER NOT NULL,
    platform_uid TEXT NOT NULL,
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    PRIMARY KEY (platform, platform_uid)
);
-- Password logins per mobile number since its last right password (see LoginThrottle).
CREATE TABLE IF NOT EXISTS login_attempts (
    mobile TEXT PRIMARY KEY,
    failures INTEGER NOT NULL DEFAULT 0,
    last_at REAL NOT NULL
);
CREATE INDEX IF NOT EXISTS login_attempts_by_time ON login_attempts (last_at);
-- SMS codes, one live code per mobile number and purpose, kept as keyed digests (HMAC-SHA-256).
CREATE TABLE IF NOT EXISTS sms_codes (
    mobile TEXT NOT NULL,
    purpose TEXT NOT NULL,
    code_digest TEXT NOT NULL,
    sent_at REAL NOT NULL,
    wrong_tries INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (mobile, purpose)
);
)SQL";

bool hasTable(Database& db, const char* name) {
    // Looks the name up among tables only, so an index or view of that name does not count; a nil
    // first row means there is no such table.
    return !db.queryOne("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?", {name}).isNil();
}

// Databases written before digests were kept hold tokens and device identifiers in clear: their
// rows move to the digest tables and the clear tables go.
void moveClearCredentials(Database& db) {
    // Only databases from before digests have this table; dropping it below makes every later run
    // skip this block.
    if (hasTable(db, "tokens")) {
        const kit::Value rows = db.query("SELECT token, user_id, created_at FROM tokens");
        for (const kit::Value& row : rows.items()) {
            // OR IGNORE keeps a digest row that is already there instead of failing on the primary
            // key; device_digest is left at its default.
            db.run("INSERT OR IGNORE INTO token_digests (digest, user_id, created_at) VALUES (?, ?, ?)",
                   {TokenStore::digestOf(row["token"].stringValue()), row["user_id"], row["created_at"]});
        }
        db.exec("DROP TABLE tokens");
    }
    if (hasTable(db, "user_devices")) {
        const kit::Value rows = db.query("SELECT user_id, device_id FROM user_devices");
        for (const kit::Value& row : rows.items()) {
            // Each clear identifier is handed to TokenStore::rememberDevice with its user;
            // device_logins, made by the table text earlier in create, must already exist.
            TokenStore(db).rememberDevice(row["user_id"].integerValue(), row["device_id"].stringValue());
        }
        db.exec("DROP TABLE user_devices");
    }
}

// A coupon is the user's once. Databases from before the unique key may hold several copies of
// one: they become one row, a used copy first (the orders that used any copy keep it), then an
// unused one, then an expired one.
void mergeRepeatedCoupons(Database& db) {
    // The unique index is made only at the end of this merge, so its presence means the merge has
    // already run.
    if (!db.queryOne("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = 'user_coupons_once'").isNil()) return;
    // Only pairs of user and coupon that have more than one row are merged.
    const kit::Value repeated =
        db.query("SELECT user_id, coupon_id FROM user_coupons GROUP BY user_id, coupon_id HAVING COUNT(*) > 1");
    for (const kit::Value& coupon : repeated.items()) {
        // Picks the row to keep: state 1 ranks first, 0 second, any other state third, and the
        // lowest id breaks ties. For copies id 4 (state 0), 7 (state 1) and 9 (state 2), id 7 is
        // kept.
        kit::Value kept = db.queryOne("SELECT id FROM user_coupons WHERE user_id = ? AND coupon_id = ? "
                                      "ORDER BY CASE state WHEN 1 THEN 0 WHEN 0 THEN 1 ELSE 2 END, id LIMIT 1",
                                      {coupon["user_id"], coupon["coupon_id"]});
        // Orders naming any copy, the kept one included, are pointed at the kept id before the
        // other copies are deleted, so no order is left naming a deleted row.
        db.run("UPDATE orders SET coupon_id = ? WHERE coupon_id IN "
               "(SELECT id FROM user_coupons WHERE user_id = ? AND coupon_id = ?)",
               {kept["id"], coupon["user_id"], coupon["coupon_id"]});
        db.run("DELETE FROM user_coupons WHERE user_id = ? AND coupon_id = ? AND id != ?",
               {coupon["user_id"], coupon["coupon_id"], kept["id"]});
    }
    // Made only after every group is down to one row; while any repeated pair remains, this
    // statement would fail.
    db.exec("CREATE UNIQUE INDEX user_coupons_once ON user_coupons (user_id, coupon_id)");
}

// Orders submitted before orders kept their address get a copy of the address as it is now,
// while it still exists.
void copyAddressesOfOlderOrders(Database& db) {
    // The join needs both the address id and the order's own user, so an order whose address is
    // gone or belongs to someone else gets no copy. NOT EXISTS skips orders that already have a
    // copy, so each call of create adds only the missing ones.
    db.exec("INSERT INTO order_addresses (order_id, true_name, mobile, province, city, area, area_info, address, "
            "id_card) SELECT o.id, a.true_name, a.mobile, a.province, a.city, a.area, a.area_info, a.address, "
            "a.id_card FROM orders o JOIN addresses a ON a.id = o.address_id AND a.user_id = o.user_id "
            "WHERE NOT EXISTS (SELECT 1 FROM order_addresses c WHERE c.order_id = o.id)");
}

bool hasColumn(Database& db, const char* table, const char* column) {
    return !db.queryOne("SELECT 1 FROM pragma_table_info(?) WHERE name = ?", {table, column}).isNil();
}

// The providers' tables as they were before their notices were kept: the columns are added, and
// the rows they held are marked unread until the server's start reads them (a start that never
// comes leaves them marked for the next one).
void addNoticeColumns(Database& db) {
    for (const char* table : {"wxpay_orders", "alipay_trades"}) {
        // A missing table is made later by the table text with these columns already in it; a
        // table that already has merchant_state needs nothing.
        if (!hasTable(db, table) || hasColumn(db, table, "merchant_state")) continue;
        std::string name = table;
        // The table name is joined into the text because identifiers cannot be bound; it only ever
        // comes from the two names in the list above.
        db.exec("ALTER TABLE " + name + " ADD COLUMN merchant_state TEXT NOT NULL DEFAULT 'acknowledged'");
        db.exec("ALTER TABLE " + name + " ADD COLUMN notify_attempts INTEGER NOT NULL DEFAULT 0");
        db.exec("ALTER TABLE " + name + " ADD COLUMN next_notify_at REAL NOT NULL DEFAULT 0");
        // Overrides the default 'acknowledged' on every existing row, since none of these rows
        // recorded whether the shop took its notice.
        db.run("UPDATE " + name + " SET merchant_state = ?", {Schema::kUnreadOlderRow});
    }
    // Checked apart from the loop, so a table that already had the notice columns but not
    // order_details still gets this one.
    if (hasTable(db, "alipay_trades") && !hasColumn(db, "alipay_trades", "order_details")) {
        db.exec("ALTER TABLE alipay_trades ADD COLUMN order_details TEXT NOT NULL DEFAULT ''");
    }
}

// Databases from before the unique key may hold many unpaid prepays of one order: the newest of
// each order and amount stays (the one its shopper last had), the paid and refunded ones all do.
void keepOneUnpaidPrepay(Database& db) {
    // Nothing to do on a fresh database, which has no table yet, or once the unique index exists,
    // since the table text creates that index only after this step has removed the repeats.
    if (!hasTable(db, "wxpay_orders") ||
        !db.queryOne("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = 'wxpay_orders_one_unpaid'").isNil()) {
        return;
    }
    // Numbers the unpaid rows of each order and amount from the newest created_at, with the higher
    // rowid winning ties, and deletes all but number 1; paid and refunded rows fall outside the
    // filter. For unpaid rows of one order and amount created at 10, 20 and 20 with rowids 3, 5
    // and 6, only rowid 6 stays.
    db.exec("DELETE FROM wxpay_orders WHERE state = 'NOTPAY' AND rowid NOT IN (SELECT rowid FROM (SELECT rowid, "
            "ROW_NUMBER() OVER (PARTITION BY out_trade_no, total_fee ORDER BY created_at DESC, rowid DESC) AS n "
            "FROM wxpay_orders WHERE state = 'NOTPAY') WHERE n = 1)");
}

}  // namespace

void Schema::create(Database& db) {
    db.transaction([&] {
        // Must come before the table text: its CREATE INDEX statements name merchant_state and
        // next_notify_at, which an older wxpay_orders or alipay_trades lacks, and CREATE TABLE IF
        // NOT EXISTS would leave such a table as it is.
        addNoticeColumns(db);
        // Also before the table text, since the unique partial index wxpay_orders_one_unpaid
        // cannot be created while repeated unpaid prepays remain.
        keepOneUnpaidPrepay(db);
        // Creates every missing table and index; tables that already exist are not altered.
        db.exec(kSchema);
        // After the table text, since this step writes into token_digests and device_logins.
        moveClearCredentials(db);
        // Needs order_addresses, which the table text creates.
        copyAddressesOfOlderOrders(db);
        // Last: this step builds its own unique index on user_coupons, which the table text does
        // not declare.
        mergeRepeatedCoupons(db);
    });
}

}  // namespace shop
