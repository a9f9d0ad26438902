// Many clients at once: 50 clients mix reads with cart additions for several users. Every reply
// is a well-formed envelope, and every addition the server acknowledged is in the carts.

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "ShopServerFixture.h"

namespace {

// Each client works for user client % kUsers, so the 50 clients fall into 5 groups of 10 that add
// to the same user's cart at the same time.
constexpr int kClients = 50;
constexpr int kUsers = 5;
constexpr int kRequestsPerClient = 20;
// Variants without a purchase limit and with stock for every addition the test makes.
constexpr std::array<const char*, 10> kVariants = {"201", "202", "203", "301", "302", "303", "304", "305", "306", "401"};

// Shared by every client thread; the one mutex guards both the counts and the faults. At most 20
// faults are kept, so a broken server gives a short report.
struct Tally {
    std::mutex mutex;
    std::map<std::pair<int, std::string>, long long> added;  // (user, variant) -> acknowledged
    std::vector<std::string> faults;

    void fault(const std::string& what) {
        std::lock_guard lock(mutex);
        if (faults.size() < 20) faults.push_back(what);
    }
};

// Odd requests add one unit to the cart and even ones only read. That makes 10 additions out of 20
// per client, and the final total check relies on this.
void runClient(int client, int port, const std::vector<std::string>& tokens, Tally& tally) {
    httplib::Client http("127.0.0.1", port);
    http.set_connection_timeout(30, 0);
    http.set_read_timeout(30, 0);
    int user = client % kUsers;
    for (int i = 0; i < kRequestsPerClient; ++i) {
        bool adding = i % 2 == 1;
        // The index is client / kUsers + i / 2, taken modulo 10. For client 7 and i = 5 this is 1
        // + 2 = 3, which gives "301". Request i = 4 gets the same index, so each addition follows
        // a read of the same variant.
        std::string variant = kVariants[static_cast<std::size_t>(client / kUsers + i / 2) % kVariants.size()];
        httplib::Params params = adding ? httplib::Params{{"c", "cart.add"}, {"goodsid", variant}, {"num", "1"},
                                                          {"token", tokens[static_cast<std::size_t>(user)]}}
                                        : httplib::Params{{"c", i % 4 == 0 ? "home.getArtVideo" : "goods.getGoodDetail"},
                                                          {"page", std::to_string(i % 3 + 1)}, {"goodsid", variant}};
        auto result = http.Get("/index.php", params, {});
        // A request with no answer is recorded and not counted, so an addition the server may
        // still have stored shows up as a mismatch in the cart totals.
        if (!result) {
            tally.fault("no answer: " + httplib::to_string(result.error()));
            continue;
        }
        kit::Value reply = kit::Json::decode(result->body).value;
        // An addition counts as acknowledged only when all three hold: HTTP 200, a JSON dictionary
        // body, and status 200 inside the envelope.
        if (result->status != 200 || !reply.isDictionary() || reply["status"].integerValue() != 200) {
            tally.fault("bad reply: " + result->body.substr(0, 200));
            continue;
        }
        if (adding) {
            // Held because all 50 threads update the same map.
            std::lock_guard lock(tally.mutex);
            tally.added[{user, variant}] += 1;
        }
    }
}

TEST(ServerLoadTest, FiftyClientsOfReadsAndCartAdditionsLoseNothing) {
    shop::ShopServer server;
    ASSERT_TRUE(server.start(0)) << server.error();
    std::vector<long long> users;
    std::vector<std::string> tokens;
    for (int i = 0; i < kUsers; ++i) {
        users.push_back(server.createUser("1360000000" + std::to_string(i), "pass-word"));
        tokens.push_back(server.loginToken(users.back()));
    }

    Tally tally;
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i) clients.emplace_back(runClient, i, server.port(), std::cref(tokens), std::ref(tally));
    for (std::thread& client : clients) client.join();

    // The streamed message is evaluated only when the expectation fails, so front() is reached
    // only when faults is not empty.
    EXPECT_TRUE(tally.faults.empty()) << tally.faults.size() << " faults, first: " << tally.faults.front();
    long long acknowledged = 0;
    // Every addition of one variant by one user must be merged into a single cart row whose num
    // equals the number of acknowledged additions.
    for (const auto& [key, count] : tally.added) {
        kit::Value line = server.database().queryOne("SELECT num FROM cart WHERE user_id = ? AND goods_id = ?",
                                                      {users[static_cast<std::size_t>(key.first)], key.second});
        EXPECT_EQ(line["num"].integerValue(), count) << "user " << key.first << " variant " << key.second;
        acknowledged += count;
    }
    // 50 clients times 20 requests, halved, is 500 acknowledged additions.
    EXPECT_EQ(acknowledged, kClients * kRequestsPerClient / 2);
    EXPECT_EQ(server.database().queryOne("SELECT SUM(num) AS n FROM cart")["n"].integerValue(), acknowledged)
        << "nothing stored that was not acknowledged";
}

}  // namespace
