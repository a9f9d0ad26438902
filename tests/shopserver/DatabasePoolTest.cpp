// The pool's connections: the write-ahead log is copied back into the file on the checkpointer's
// thread, and reads grouped in one transaction see one state of the database.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "shopserver/DatabasePool.h"
#include "tests/foundation/TemporaryFolder.h"

namespace {

class DatabasePoolTest : public ::testing::Test {
protected:
    testing_support::TemporaryFolder home;
    std::string file = home / "shop.sqlite";
};

// The commit that passes the log's limit no longer copies the log itself: were nobody else to
// do it, the file would never grow.
TEST_F(DatabasePoolTest, TheLogIsCopiedIntoTheFileOnceItPassesItsLimit) {
    shop::DatabasePool pool(file);
    shop::Database& db = pool.connection();
    db.exec("CREATE TABLE notes (text TEXT)");
    std::uintmax_t before = std::filesystem::file_size(file);
    for (int i = 0; i < 1200; ++i) db.run("INSERT INTO notes (text) VALUES (?)", {std::string(4000, 'n') + std::to_string(i)});

    // How much of the 4.8 MB lands depends on when the log starts again after a copy: the last
    // few hundred rows may stay in a log below its limit. Half of it is in the file in any case.
    constexpr std::uintmax_t kHalf = 2'400'000;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::filesystem::file_size(file) < before + kHalf && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_GE(std::filesystem::file_size(file), before + kHalf);
    EXPECT_EQ(db.queryOne("SELECT COUNT(*) AS n FROM notes")["n"].integerValue(), 1200);
}

TEST_F(DatabasePoolTest, ReadsInOneTransactionSeeOneStateWhileAnotherConnectionWrites) {
    shop::DatabasePool pool(file);
    pool.connection().exec("CREATE TABLE notes (text TEXT)");
    long long first = -1, second = -1;
    pool.connection().reading([&] {
        first = pool.connection().queryOne("SELECT COUNT(*) AS n FROM notes")["n"].integerValue();
        std::thread writer([&] { pool.connection().run("INSERT INTO notes (text) VALUES ('meanwhile')"); });
        writer.join();
        second = pool.connection().queryOne("SELECT COUNT(*) AS n FROM notes")["n"].integerValue();
    });
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(pool.connection().queryOne("SELECT COUNT(*) AS n FROM notes")["n"].integerValue(), 1);

    pool.connection().transaction([&] {
        pool.connection().reading([&] { pool.connection().run("INSERT INTO notes (text) VALUES ('inside')"); });
    });
    EXPECT_EQ(pool.connection().queryOne("SELECT COUNT(*) AS n FROM notes")["n"].integerValue(), 2)
        << "inside a write transaction, reading just runs";
}

}  // namespace
