// Limits that guesses and uploads sent at the same instant must not slip past: an SMS code's five
// wrong tries, its single use, one code a minute to a number, and five photos to a comment. Each
// is enforced by the write that uses it, so requests released together are counted one by one.

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <set>
#include <string>

#include "ReleasedTogether.h"
#include "ShopUserFixture.h"
#include "TinyJpeg.h"
#include "shopserver/actions/SeedOrders.h"

namespace {

using shoptest::releasedTogether;
using shoptest::tinyJpeg;

// Every test acts on this number, and SetUp gives it a user, so user.forget has an account to
// change.
constexpr const char* kMobile = "13700000010";
// Clients sending together (below the server's ceiling of connections from one address); each
// sends its share of the requests one after another.
constexpr int kClients = 60;

class ConcurrentLimitsTest : public shoptest::ShopUserFixture {
protected:
    void SetUp() override {
        // The base SetUp runs first, so that server exists before createUser is called.
        ShopUserFixture::SetUp();
        server->createUser(kMobile, "old-secret");
    }

    // Sends `count` requests from kClients clients released together; answers the replies' errmsg
    // texts (success: "ok").
    std::multiset<std::string> sendTogether(int count, const std::function<httplib::Params(int)>& request) {
        std::mutex mutex;
        std::multiset<std::string> outcomes;
        // Client n sends requests n, n+60, n+120 and so on. With 150 requests, clients 0 to 29
        // send three each and clients 30 to 59 send two each.
        releasedTogether(kClients, [&](int client) {
            httplib::Client http("127.0.0.1", server->port());
            // A 60-second read timeout lets a server that is busy with every client answer late
            // without the request being recorded as no answer.
            http.set_read_timeout(60, 0);
            for (int i = client; i < count; i += kClients) {
                auto result = http.Get("/index.php", request(i), {});
                // A request that fails decodes nothing and is recorded as "no answer"; the mutex
                // guards the multiset that every client thread writes to.
                kit::Value reply = result ? kit::Json::decode(result->body).value : kit::Value();
                std::string outcome = reply["status"].integerValue() == 200 ? "ok" : reply["errmsg"].stringValue();
                std::lock_guard lock(mutex);
                outcomes.insert(result ? outcome : "no answer");
            }
        });
        return outcomes;
    }

    // The same with every request's last byte sent together, once the server has a worker for each.
    std::multiset<std::string> sendAtOnce(int count, const std::function<httplib::Params(int)>& request) {
        // A first round of faq.index requests, whose answers are thrown away, brings up the server
        // workers before the measured round.
        shoptest::lastBytesTogether(server->port(), std::vector<httplib::Params>(count, {{"c", "faq.index"}}));
        std::vector<httplib::Params> requests;
        for (int i = 0; i < count; ++i) requests.push_back(request(i));
        std::multiset<std::string> outcomes;
        // One response body comes back per request, and each body is reduced to "ok" or its
        // errmsg.
        for (const std::string& body : shoptest::lastBytesTogether(server->port(), requests)) {
            kit::Value reply = kit::Json::decode(body).value;
            outcomes.insert(reply["status"].integerValue() == 200 ? "ok" : reply["errmsg"].stringValue());
        }
        return outcomes;
    }

    httplib::Params forget(const std::string& code) {
        return {{"c", "user.forget"}, {"token", token}, {"phone", kMobile}, {"passwd", "new-secret"}, {"vcode", code}};
    }

    std::string sendCode() {
        EXPECT_EQ(call({{"c", "send.forget"}, {"phone", kMobile}})["status"].integerValue(), 200);
        // The code is read back from the SMS outbox file as the last one written for this number.
        return shop::SmsCodeStore::lastCodeIn(server->smsCodes().outboxPath(), kMobile);
    }

    int linesInOutbox() {
        std::ifstream outbox(server->smsCodes().outboxPath());
        int lines = 0;
        // Only outbox lines that begin with this number are counted.
        for (std::string line; std::getline(outbox, line);) lines += line.starts_with(kMobile) ? 1 : 0;
        return lines;
    }
};

// Six digits that are not the code.
std::string wrongCode(const std::string& code, int i) {
    // Adding i to 100000 keeps each guess six digits long; a guess that happens to equal the real
    // code is replaced by 999999.
    std::string guess = std::to_string(100000 + i);
    return guess == code ? "999999" : guess;
}

TEST_F(ConcurrentLimitsTest, GuessesReleasedTogetherCheckAtMostFiveTries) {
    std::string code = sendCode();
    std::multiset<std::string> outcomes = sendTogether(150, [&](int i) { return forget(wrongCode(code, i)); });
    // Every one of the 150 guesses is wrong, so each answer must be one of the two refusal texts.
    // At most kMaxWrongTries answers may be the first text; the rest are the second, which is the
    // same text the right code gets afterwards.
    EXPECT_LE(outcomes.count("验证码错误"), static_cast<std::size_t>(shop::SmsCodeStore::kMaxWrongTries));
    EXPECT_EQ(outcomes.count("验证码错误") + outcomes.count("验证码已失效，请重新获取"), 150u);
    EXPECT_EQ(call({{"c", "user.forget"}, {"phone", kMobile}, {"passwd", "new-secret"}, {"vcode", code}})["errmsg"].text(),
              "验证码已失效，请重新获取")
        << "the right code after the wrong ones";
    // The password is still the old one, so none of the refused requests changed it.
    EXPECT_FALSE(server->users().authenticate(kMobile, "new-secret"));
}

TEST_F(ConcurrentLimitsTest, ARightCodeSentManyTimesAtOnceIsAcceptedOnce) {
    std::string code = sendCode();
    std::multiset<std::string> outcomes = sendAtOnce(kClients, [&](int) { return forget(code); });
    // kClients copies of the right code arrive together; one succeeds and every other copy is
    // refused, so checking the code and using it up cannot interleave.
    EXPECT_EQ(outcomes.count("ok"), 1u);
    EXPECT_EQ(outcomes.count("验证码已失效，请重新获取"), kClients - 1u);
}

TEST_F(ConcurrentLimitsTest, CodesAskedForTogetherSendOneAMinute) {
    std::multiset<std::string> outcomes = sendAtOnce(kClients, [&](int) {
        return httplib::Params{{"c", "send.forget"}, {"token", token}, {"phone", kMobile}};
    });
    // Of kClients requests for a code, one succeeds and the outbox gains exactly one line, so
    // refused requests write no message.
    EXPECT_EQ(outcomes.count("ok"), 1u);
    EXPECT_EQ(linesInOutbox(), 1);
}

TEST_F(ConcurrentLimitsTest, ACommentSentManyTimesAtOnceIsTakenOnce) {
    // giveTo seeds orders for this user; the trailing comment names the order and goods the
    // request posts against.
    shop::SeedOrders::giveTo(*server, userId);  // order 4 is received, with goods 701
    std::multiset<std::string> outcomes = sendAtOnce(kClients, [&](int) {
        return httplib::Params{{"c", "order.orderCommentlist"}, {"token", token}, {"oid", "4"}, {"gid", "701"},
                               {"text", "很好"}, {"type", "1"}, {"action", "submit"}};
    });
    EXPECT_EQ(outcomes.count("ok"), 1u);
    // The other copies get the already-commented refusal, and the table keeps a single row for the
    // pair.
    EXPECT_EQ(outcomes.count("该商品已评价"), kClients - 1u);
    EXPECT_EQ(row("SELECT COUNT(*) AS n FROM order_comments WHERE order_id = 4 AND goods_id = '701'")["n"].integerValue(), 1);
}

TEST_F(ConcurrentLimitsTest, PhotosSentTogetherStopAtFive) {
    shop::SeedOrders::giveTo(*server, userId);  // order 4 is received, with goods 701
    // A text comment is submitted first, and the photo uploads of type 2 then add to it.
    ASSERT_EQ(call({{"c", "order.orderCommentlist"}, {"oid", "4"}, {"gid", "701"}, {"text", "很好"}, {"type", "1"},
                    {"action", "submit"}})["status"].integerValue(), 200);
    // The counter is atomic because 20 threads increment it.
    std::atomic<int> accepted{0};
    releasedTogether(20, [&](int) {
        httplib::Client http("127.0.0.1", server->port());
        http.set_read_timeout(60, 0);
        // Each upload sends its fields as form items and also puts c and token in the URL.
        auto result = http.Post("/index.php?c=order.orderCommentlist&token=" + token, httplib::MultipartFormDataItems{
                                                  {"c", "order.orderCommentlist", "", ""}, {"token", token, "", ""},
                                                  {"oid", "4", "", ""}, {"gid", "701", "", ""},
                                                  {"action", "submit", "", ""}, {"type", "2", "", ""},
                                                  {"images", tinyJpeg(), "photo.jpg", "image/jpeg"}});
        if (result && kit::Json::decode(result->body).value["status"].integerValue() == 200) ++accepted;
    });
    // Exactly five of the 20 uploads are accepted, and both the photo rows and the files in
    // images/comments must number five.
    EXPECT_EQ(accepted.load(), 5);
    EXPECT_EQ(row("SELECT COUNT(*) AS n FROM order_comment_photos")["n"].integerValue(), 5);
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(server->dataFolder() + "/images/comments")) {
        files += entry.is_regular_file() ? 1 : 0;
    }
    EXPECT_EQ(files, 5u) << "a refused photo leaves no file behind";
}

}  // namespace
