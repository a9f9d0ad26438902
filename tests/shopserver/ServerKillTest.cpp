// The server program killed outright while clients write: the database opens intact and holds
// every addition the server acknowledged.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "ShopServerFixture.h"
#include "ShopServerProcess.h"
#include "shopserver/Database.h"

namespace {

// One writer thread per user, each with its own token.
constexpr int kWriters = 4;
// The kill waits until at least this many additions have been acknowledged, so there are records
// to check afterwards.
constexpr int kAcknowledgedBeforeKill = 120;
// Writers cycle through these goods ids by request number, i % 10, so each writer's additions pile
// up on ten cart rows.
constexpr std::array<const char*, 10> kVariants = {"201", "202", "203", "301", "302", "303", "304", "305", "306", "401"};

TEST(ServerKillTest, KilledDuringWritesKeepsEveryAcknowledgedAddition) {
    if (!std::filesystem::exists(shoptest::shopServerProgram())) GTEST_SKIP() << "the server program is not built";
    // Named by the process id so that runs at the same time do not share a file.
    std::string database = (std::filesystem::temp_directory_path() / ("kill-" + std::to_string(getpid()) + ".sqlite")).string();
    std::vector<long long> users;
    std::vector<std::string> tokens;
    {
        shop::ShopOptions options;
        options.databasePath = database;
        shop::ShopServer setup(options);
        for (int i = 0; i < kWriters; ++i) {
            users.push_back(setup.createUser("1350000000" + std::to_string(i), "pass-word"));
            tokens.push_back(setup.loginToken(users.back()));
        }
    }

    shoptest::ShopServerProcess process({"--port", "0", "--db", database});
    ASSERT_GT(process.port(), 0);
    std::mutex mutex;
    // sent is counted before a request goes out and acknowledged only after a 200, both keyed by
    // (writer, goods id); both maps are guarded by mutex.
    std::map<std::pair<int, std::string>, long long> acknowledged, sent;
    std::atomic<int> total{0};
    std::atomic<bool> killed{false};
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&, w] {
            httplib::Client http("127.0.0.1", process.port());
            // Bounds how long a request can hang once the process is gone.
            http.set_read_timeout(10, 0);
            // Up to 200 requests per writer, 800 in all, is far above the 120 needed before the
            // kill.
            for (int i = 0; i < 200 && !killed; ++i) {
                std::string variant = kVariants[static_cast<std::size_t>(i) % kVariants.size()];
                {
                    std::lock_guard lock(mutex);
                    sent[{w, variant}] += 1;
                }
                httplib::Params params{{"c", "cart.add"}, {"goodsid", variant}, {"num", "1"},
                                       {"token", tokens[static_cast<std::size_t>(w)]}};
                auto result = http.Get("/index.php", params, {});
                // A failed or refused request counts as sent but not as acknowledged; it may or
                // may not have been stored.
                if (!result || kit::Json::decode(result->body).value["status"].integerValue() != 200) continue;
                std::lock_guard lock(mutex);
                acknowledged[{w, variant}] += 1;
                ++total;
            }
        });
    }
    // Waits at most 60 seconds for enough acknowledgements; the assertion after the joins reports
    // it if they never came.
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (total < kAcknowledgedBeforeKill && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // SIGKILL cannot be caught, so none of the server's shutdown code runs; killed is set only
    // afterwards to stop the writer loops.
    process.stop(SIGKILL);
    killed = true;
    for (std::thread& writer : writers) writer.join();
    ASSERT_GE(total.load(), kAcknowledgedBeforeKill);

    // The file is reopened directly, without a server, and checked with SQLite's own integrity
    // check.
    shop::Database db(database);
    EXPECT_EQ(db.queryOne("PRAGMA integrity_check")["integrity_check"].text(), "ok");
    for (const auto& [key, count] : acknowledged) {
        long long stored = db.queryOne("SELECT num FROM cart WHERE user_id = ? AND goods_id = ?",
                                       {users[static_cast<std::size_t>(key.first)], key.second})["num"]
                               .integerValue();
        // Each row's num must lie between the acknowledged count and the sent count: every
        // acknowledged addition survived, and requests that were in flight during the kill may
        // also have landed.
        EXPECT_GE(stored, count) << "an acknowledged addition was lost";
        EXPECT_LE(stored, sent[key]) << "more stored than sent";
    }
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(database + suffix);
    // The server's data folder is named after the database with ".sqlite" replaced by "-data", so
    // it is removed as well.
    std::filesystem::remove_all(database.substr(0, database.size() - std::string(".sqlite").size()) + "-data");
}

}  // namespace
