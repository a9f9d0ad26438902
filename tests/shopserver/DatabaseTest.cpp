// The SQLite layer: values stay data, rows survive a restart, passwords are never stored in clear.

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "kit/foundation/Json.h"
#include "shopserver/Database.h"
#include "shopserver/PasswordHash.h"
#include "shopserver/Schema.h"
#include "shopserver/ShopServer.h"

namespace {

// A database file named after the process id in the temp directory; a file left by an earlier run
// is removed first.
class TempFile {
public:
    TempFile() : _path(std::filesystem::temp_directory_path() / ("shopserver-" + std::to_string(getpid()) + ".db")) {
        std::filesystem::remove(_path);
    }
    ~TempFile() {
        // Removes the file and each SQLite side file (rollback journal, write-ahead log, shared
        // memory), then a "-data" folder beside it, ignoring any error from the folder removal.
        for (const char* suffix : {"", "-journal", "-wal", "-shm"}) std::filesystem::remove(_path.string() + suffix);
        std::error_code ignored;
        std::filesystem::remove_all(_path.parent_path() / (_path.stem().string() + "-data"), ignored);
    }
    std::string path() const { return _path.string(); }

private:
    std::filesystem::path _path;
};

TEST(ShopDatabaseTest, HostileTextsAreStoredAndFoundAsData) {
    shop::Database db;
    // Schema::create adds the tables that UserStore needs to a Database built without a path.
    shop::Schema::create(db);
    shop::UserStore users(db);
    // The last text holds a NUL byte and is built with an explicit length of 3, so it is not cut
    // short at the NUL.
    const std::string hostile[] = {"13800000000'; DROP TABLE users; --", "x' OR '1'='1", "中文\"\\%_*", std::string("a\0b", 3)};
    for (const std::string& text : hostile) {
        // Each text is used as both the mobile and the name, and the create must succeed for every
        // one.
        ASSERT_TRUE(users.create({text, "pw", text, "", "", ""})) << text;
    }
    // Four rows, followed by a round trip of each text through a bound parameter, show that the
    // texts were stored as values, NUL included.
    EXPECT_EQ(db.query("SELECT id FROM users").count(), 4u) << "the table is still there, one row each";
    for (const std::string& text : hostile) {
        kit::Value rows = db.query("SELECT name FROM users WHERE mobile = ?", {text});
        ASSERT_EQ(rows.count(), 1u) << text;
        EXPECT_EQ(rows[0]["name"].text(), text);
    }
    EXPECT_EQ(db.query("SELECT id FROM users WHERE mobile = ?", {"nobody' OR '1'='1"}).count(), 0u);
}

TEST(ShopDatabaseTest, ValuesKeepTheirTypesAndMistakesAreErrors) {
    shop::Database db;
    db.exec("CREATE TABLE t (a, b, c, d, e)");
    // Five bound values of five kinds: an integer, a real, text, bytes and an array.
    db.run("INSERT INTO t VALUES (?, ?, ?, ?, ?)",
           {42, 2.5, "文字", kit::Value(kit::Bytes{0, 1, 255}), kit::Value::array({1, "x"})});
    kit::Value row = db.queryOne("SELECT * FROM t");
    // Integers come back as integers, bytes as bytes, and the array as its compact JSON text.
    EXPECT_TRUE(row["a"].isInteger());
    EXPECT_EQ(row["a"].integerValue(), 42);
    EXPECT_DOUBLE_EQ(row["b"].doubleValue(), 2.5);
    EXPECT_EQ(row["c"].text(), "文字");
    EXPECT_EQ(row["d"].data(), (kit::Bytes{0, 1, 255}));
    EXPECT_EQ(row["e"].text(), "[1,\"x\"]");
    // queryOne with no matching row answers nil rather than an error.
    EXPECT_TRUE(db.queryOne("SELECT * FROM t WHERE a = ?", {7}).isNil());
    // An unknown table and a value count that does not match the columns both throw DatabaseError.
    EXPECT_THROW(db.query("SELECT * FROM missing"), shop::DatabaseError);
    EXPECT_THROW(db.run("INSERT INTO t VALUES (?)", {1}), shop::DatabaseError);
}

TEST(ShopDatabaseTest, TransactionRollsBackWhenTheWorkThrows) {
    shop::Database db;
    db.exec("CREATE TABLE t (a)");
    // The insert made before the throw is rolled back, and the exception reaches the caller as
    // runtime_error.
    EXPECT_THROW(db.transaction([&] {
        db.run("INSERT INTO t VALUES (?)", {1});
        throw std::runtime_error("half done");
    }),
                 std::runtime_error);
    EXPECT_EQ(db.query("SELECT a FROM t").count(), 0u);
    // A transaction whose work returns normally commits.
    db.transaction([&] { db.run("INSERT INTO t VALUES (?)", {2}); });
    EXPECT_EQ(db.query("SELECT a FROM t").count(), 1u);
}

TEST(ShopDatabaseTest, UsersAndTokensSurviveARestartOnAFile) {
    TempFile file;
    shop::ShopOptions options;
    options.databasePath = file.path();
    std::string token;
    long long userId = 0;
    {
        // The first server lives only inside this block, so its database is closed before the
        // second server opens the same file.
        shop::ShopServer server(options);
        userId = server.createUser("13700000000", "长密码 secret");
        token = server.loginToken(userId);
    }
    shop::ShopServer again(options);
    EXPECT_EQ(again.users().authenticate("13700000000", "长密码 secret"), userId);
    EXPECT_EQ(again.tokens().userFor(token), userId);
    // Creating a second user with an existing mobile throws runtime_error.
    EXPECT_THROW(again.createUser("13700000000", "other"), std::runtime_error) << "mobile numbers are unique";
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file as bytes; a file that cannot be opened yields an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ShopDatabaseTest, TokensAndDevicesAreKeptOnlyAsDigests) {
    TempFile file;
    shop::ShopOptions options;
    options.databasePath = file.path();
    const std::string device = "5F0C2A9E-1B7D-4E3A-8C6F-2D9B0A1E7C44";
    std::string token;
    {
        shop::ShopServer server(options);
        long long userId = server.createUser("13700000001", "pw");
        token = server.loginToken(userId);
        // The device and the token both work through the store's lookups, while a device id with
        // one more character is unknown.
        server.tokens().rememberDevice(userId, device);
        EXPECT_TRUE(server.tokens().knowsDevice(userId, device));
        EXPECT_FALSE(server.tokens().knowsDevice(userId, device + "0"));
        EXPECT_EQ(server.tokens().userFor(token), userId);
    }
    // After the server closes, neither the main file nor its write-ahead log contains the token or
    // the device text.
    for (const char* suffix : {"", "-wal"}) {
        std::string bytes = fileBytes(file.path() + suffix);
        EXPECT_EQ(bytes.find(token), std::string::npos) << "token in clear in the database" << suffix;
        EXPECT_EQ(bytes.find(device), std::string::npos) << "device id in clear in the database" << suffix;
    }
}

TEST(ShopDatabaseTest, ClearCredentialsOfAnOlderDatabaseBecomeDigests) {
    TempFile file;
    {
        shop::Database old(file.path());
        // Tables shaped as older databases had them, with tokens and devices stored in clear; one
        // of the tokens has no user.
        old.exec("CREATE TABLE users (id INTEGER PRIMARY KEY AUTOINCREMENT, mobile TEXT NOT NULL UNIQUE, "
                 "password_hash TEXT NOT NULL, name TEXT NOT NULL DEFAULT '', avatar TEXT NOT NULL DEFAULT '', "
                 "sex TEXT NOT NULL DEFAULT '', birthday TEXT NOT NULL DEFAULT '', created_at INTEGER)");
        old.exec("CREATE TABLE user_devices (user_id INTEGER NOT NULL, device_id TEXT NOT NULL, "
                 "PRIMARY KEY (user_id, device_id))");
        old.exec("CREATE TABLE tokens (token TEXT PRIMARY KEY, user_id INTEGER, created_at INTEGER)");
        old.run("INSERT INTO users (id, mobile, password_hash) VALUES (7, '13700000002', 'x')");
        old.run("INSERT INTO tokens VALUES ('0123456789abcdef0123456789abcdef', 7, 1)");
        old.run("INSERT INTO tokens VALUES ('fedcba9876543210fedcba9876543210', NULL, 1)");
        old.run("INSERT INTO user_devices VALUES (7, 'OLD-DEVICE')");
    }
    shop::ShopOptions options;
    options.databasePath = file.path();
    shop::ShopServer server(options);
    // Opening the server converts them. The old token still finds user 7, the token without a user
    // exists but maps to nobody, the device is still known, and neither old table remains.
    EXPECT_EQ(server.tokens().userFor("0123456789abcdef0123456789abcdef"), 7);
    EXPECT_TRUE(server.tokens().exists("fedcba9876543210fedcba9876543210"));
    EXPECT_FALSE(server.tokens().userFor("fedcba9876543210fedcba9876543210"));
    EXPECT_TRUE(server.tokens().knowsDevice(7, "OLD-DEVICE"));
    EXPECT_TRUE(server.database().queryOne("SELECT name FROM sqlite_master WHERE name IN ('tokens', 'user_devices')").isNil());
}

TEST(ShopDatabaseTest, OrdersOfAnOlderDatabaseKeepTheirAddressAndTheirIdsAreNotGivenAgain) {
    TempFile file;
    {
        shop::ShopOptions options;
        options.databasePath = file.path();
        shop::ShopServer older(options);
        shop::Database& db = older.database();
        // Orders 5 and 6 both point at address 3. Deleting 6 leaves the id sequence at 6, and the
        // two dropped tables are built again at start.
        db.exec("INSERT INTO users (id, mobile, password_hash) VALUES (7, '13700000002', 'x');"
                "INSERT INTO addresses (id, user_id, true_name, mobile, area_info, address, id_card) "
                "VALUES (3, 7, '张三', '13800000000', '浙江省杭州市西湖区', '文三路1号', '11010519491231002X');"
                "INSERT INTO orders (id, user_id, order_sn, address_id) VALUES (5, 7, 'KV0000000005', 3);"
                "INSERT INTO orders (id, user_id, order_sn, address_id) VALUES (6, 7, 'KV0000000006', 3);"
                "DELETE FROM orders WHERE id = 6;"
                "DROP TABLE order_addresses; DROP TABLE order_payments;");  // as databases were before
    }
    shop::ShopOptions options;
    options.databasePath = file.path();
    shop::ShopServer server(options);
    shop::Database& db = server.database();
    // unseal is an SQL function on the server's database; the card reads back through it as the
    // plain number, while the stored column differs from that number.
    kit::Value kept = db.queryOne("SELECT *, unseal(id_card) AS card FROM order_addresses WHERE order_id = 5");
    EXPECT_EQ(kept["true_name"].text(), "张三");
    EXPECT_EQ(kept["address"].text(), "文三路1号");
    EXPECT_EQ(kept["card"].text(), "11010519491231002X");
    EXPECT_NE(kept["id_card"].text(), "11010519491231002X") << "the copy of a clear card is sealed at start";
    // Changing the address after the copy was made, then starting again, leaves the order's copy
    // unchanged.
    db.run("UPDATE addresses SET true_name = '李四'");
    shop::ShopServer again(options);
    EXPECT_EQ(again.database().queryOne("SELECT true_name FROM order_addresses")["true_name"].text(), "张三")
        << "a later start copies nothing again";
    // AUTOINCREMENT remembers the highest id ever used, so the next order gets 7 even though 6 was
    // deleted.
    db.run("INSERT INTO orders (user_id, order_sn) VALUES (7, 'KV-next')");
    EXPECT_EQ(db.lastInsertId(), 7) << "the table's own sequence remembers the deleted order";
}

// Copies of one coupon that an older database holds become one; the orders that used any copy
// keep it, and cancelling one of them does not free it while another still holds it.
TEST(ShopDatabaseTest, RepeatedCouponsOfAnOlderDatabaseBecomeOneKeptByItsOrders) {
    TempFile file;
    shop::ShopOptions options;
    options.databasePath = file.path();
    {
        shop::ShopServer older(options);
        // Dropping the unique index lets the older database hold three rows of coupon 2 and two
        // rows of coupon 3 for user 7, and one row of coupon 2 for user 8.
        older.database().exec(
            "DROP INDEX user_coupons_once;"  // as databases were before
            "INSERT INTO users (id, mobile, password_hash) VALUES (7, '13700000002', 'x'), (8, '13700000003', 'x');"
            "INSERT INTO user_coupons (id, user_id, coupon_id, state) VALUES (1, 7, '2', 0), (2, 7, '2', 1), "
            "(3, 7, '2', 1), (4, 7, '3', 2), (5, 7, '3', 0), (6, 8, '2', 0);"
            "INSERT INTO orders (id, user_id, order_sn, state, coupon_id) VALUES (10, 7, 'KV10', 20, 2), "
            "(11, 7, 'KV11', 10, 3);");
    }
    shop::ShopServer server(options);
    shop::Database& db = server.database();
    // After the merge, user 7 keeps row 2 for coupon 2 and row 5 for coupon 3, and user 8's row
    // stays. Both orders now point at row 2.
    EXPECT_EQ(db.query("SELECT id, user_id, coupon_id, state FROM user_coupons ORDER BY id"),
              kit::Json::decode(R"([{"id":2,"user_id":7,"coupon_id":"2","state":1},)"
                                R"({"id":5,"user_id":7,"coupon_id":"3","state":0},)"
                                R"({"id":6,"user_id":8,"coupon_id":"2","state":0}])").value);
    EXPECT_EQ(db.queryOne("SELECT GROUP_CONCAT(coupon_id) AS ids FROM orders")["ids"].text(), "2,2");
    // The unique index is back and refuses another copy of coupon 2 for user 7.
    EXPECT_THROW(db.run("INSERT INTO user_coupons (user_id, coupon_id) VALUES (7, '2')"), shop::DatabaseError);

    // Cancelling order 11 answers 200, but row 2 stays used because order 10 still holds it.
    ASSERT_TRUE(server.start(0)) << server.error();
    httplib::Client client("127.0.0.1", server.port());
    auto cancelled = client.Get("/index.php", httplib::Params{{"c", "order.getOrderList"}, {"action", "cancel"}, {"oid", "11"},
                                               {"token", server.loginToken(7)}}, httplib::Headers{});
    ASSERT_TRUE(cancelled);
    EXPECT_EQ(kit::Json::decode(cancelled->body).value["status"].integerValue(), 200);
    EXPECT_EQ(db.queryOne("SELECT state FROM user_coupons WHERE id = 2")["state"].integerValue(), 1)
        << "the paid order still holds the coupon";
    server.stop();
}

// A coupon that two orders hold (merged copies of an older database) comes back on a cancel only
// when the other order holds it no longer: whatever state the other order is in, short of
// cancelled, it keeps the coupon. Each case is a coupon and two orders of its own.
TEST(ShopDatabaseTest, ACancelFreesACouponOnlyWhenNoOtherOrderHoldsIt) {
    shop::ShopServer server;
    ASSERT_TRUE(server.start(0)) << server.error();
    shop::Database& db = server.database();
    db.exec("INSERT INTO users (id, mobile, password_hash) VALUES (7, '13700000002', 'x')");
    httplib::Client client("127.0.0.1", server.port());
    std::string token = server.loginToken(7);
    struct Case {
        const char* otherOrder;
        int otherState;
        long long couponAfter;  // 1 still used, 0 back with the shopper
    };
    int coupon = 0;
    for (const Case& c : {Case{"unpaid", 10, 1}, Case{"paid", 20, 1}, Case{"shipped", 30, 1}, Case{"received", 40, 1},
                          Case{"cancelled", 0, 0}}) {
        ++coupon;
        // Case n uses coupon n, a cancelled order 100+2n and another order 100+2n+1 in the case's
        // state, both pointing at row n. For example, case 3 uses coupon 3 and orders 106 and 107.
        int cancelled = 100 + 2 * coupon, other = cancelled + 1;
        // The coupon id doubles as the row id and, as text, as the coupon_id.
        db.run("INSERT INTO user_coupons (id, user_id, coupon_id, state) VALUES (?, 7, ?, 1)", {coupon, std::to_string(coupon)});
        db.run("INSERT INTO orders (id, user_id, order_sn, state, coupon_id) VALUES (?, 7, ?, 10, ?), (?, 7, ?, ?, ?)",
               {cancelled, "KV" + std::to_string(cancelled), coupon, other, "KV" + std::to_string(other), c.otherState, coupon});
        auto reply = client.Get("/index.php", httplib::Params{{"c", "order.getOrderList"}, {"action", "cancel"},
                                                              {"oid", std::to_string(cancelled)}, {"token", token}},
                                httplib::Headers{});
        ASSERT_TRUE(reply) << c.otherOrder;
        EXPECT_EQ(kit::Json::decode(reply->body).value["status"].integerValue(), 200) << c.otherOrder;
        // Only when the other order is itself cancelled, in state 0, does the coupon go back to
        // state 0.
        EXPECT_EQ(db.queryOne("SELECT state FROM user_coupons WHERE id = ?", {coupon})["state"].integerValue(), c.couponAfter)
            << "the other order " << c.otherOrder;
    }
    server.stop();
}

TEST(ShopPasswordHashTest, StoresASaltedHashThatOnlyTheRightPasswordMatches) {
    std::string first = shop::PasswordHash::make("s3cret");
    std::string second = shop::PasswordHash::make("s3cret");
    // Neither hash contains the password text, and two hashes of the same password differ.
    EXPECT_EQ(first.find("s3cret"), std::string::npos);
    EXPECT_NE(first, second) << "each hash has its own salt";
    EXPECT_TRUE(shop::PasswordHash::verify("s3cret", first));
    EXPECT_TRUE(shop::PasswordHash::verify("s3cret", second));
    // A trailing space and an empty password both fail against the right hash.
    EXPECT_FALSE(shop::PasswordHash::verify("s3cret ", first));
    EXPECT_FALSE(shop::PasswordHash::verify("", first));
    // Stored strings that are empty, the password itself, or shaped like a hash but with empty,
    // malformed or oversized parts or another scheme name all fail rather than match.
    for (const char* stored : {"", "s3cret", "pbkdf2_sha256$$$", "pbkdf2_sha256$100000$zz$00",
                               "pbkdf2_sha256$100000$00$00", "md5$1$00$00", "pbkdf2_sha256$99999999999$00$00"}) {
        EXPECT_FALSE(shop::PasswordHash::verify("s3cret", stored)) << stored;
    }
}

TEST(ShopUserStoreTest, AuthenticatesOnlyTheRightPairAndHidesTheHash) {
    shop::Database db;
    shop::Schema::create(db);
    shop::UserStore users(db);
    // create answers an optional id; a duplicate mobile and an empty mobile each answer none.
    long long id = *users.create({"13600000000", "right", "小李", "images/avatar-1_120x120.png", "1", "1990-01-01"});
    EXPECT_FALSE(users.create({"13600000000", "again", "", "", "", ""}));
    EXPECT_FALSE(users.create({"", "empty mobile", "", "", "", ""}));
    EXPECT_EQ(users.authenticate("13600000000", "right"), id);
    EXPECT_FALSE(users.authenticate("13600000000", "wrong"));
    EXPECT_FALSE(users.authenticate("13600000001", "right"));
    kit::Value record = users.find(id);
    EXPECT_EQ(record["name"].text(), "小李");
    // find leaves the hash column out of the record.
    EXPECT_FALSE(record.has("password_hash"));
    std::optional<shop::CheckedPassword> checked = users.checkPassword("13600000000", "right");
    ASSERT_TRUE(checked);
    // A CheckedPassword holds only while the password has not been set since the check.
    EXPECT_TRUE(users.stillHas(*checked));
    EXPECT_TRUE(users.setPassword(id, "new"));
    EXPECT_EQ(users.authenticate("13600000000", "new"), id);
    EXPECT_FALSE(users.authenticate("13600000000", "right"));
    EXPECT_FALSE(users.stillHas(*checked)) << "a login that checked the old password no longer holds";
    // The check is made against the new password, and even setting that same text again breaks it,
    // so a check is bound to one setting of the password rather than to its text.
    checked = users.checkPassword("13600000000", "new");
    EXPECT_TRUE(users.setPassword(id, "new"));
    EXPECT_FALSE(users.stillHas(*checked)) << "the same password set again is a new one";
}

}  // namespace
