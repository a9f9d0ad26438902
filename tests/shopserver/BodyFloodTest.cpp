// Clients that open large uploads and trickle their bodies, from as many addresses as they like,
// hold nothing a shopper needs: heads without a login, or with a social login whose platform token
// does not check out, are answered before a byte of their bodies is read; one account (a shopper's,
// or a social account's) holds one share however many addresses it sends from; forms and payments
// have memory of their own that no upload can take. Logged-in uploads keep their bounds: a share
// per address and per account, and a total.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <iostream>
#include <mutex>
#include <poll.h>
#include <thread>
#include <vector>

#include "LoopbackSocket.h"
#include "ShopUserFixture.h"
#include "TinyJpeg.h"
#include "kit/foundation/SignedToken.h"
#include "shopserver/actions/SeedOrders.h"

namespace {

constexpr std::uint32_t kFirstFlooder = 0x7f000007;  // 127.0.0.7; the test's own client is 127.0.0.1
constexpr std::size_t kDeclared = 8 * 1024 * 1024;
constexpr std::size_t kMegabyte = 1024 * 1024;
constexpr const char* kSocialSecret = "flood-social-secret";

// A social login's platform fields, as the application puts them in the address: the QQ account
// `uid` with a token the social service signed for it (or the one given).
std::string socialQuery(const std::string& uid, const std::string& accessToken) {
    return "?c=user.thirdLogin&type=2&uid=" + uid + "&access_token=" + accessToken;
}
std::string socialQuery(const std::string& uid) {
    return socialQuery(uid, kit::SignedToken::make(kSocialSecret, "qq:" + uid));
}

// Whether the server has answered (or closed) the socket, without waiting.
bool answered(int sock) {
    pollfd watched{sock, POLLIN, 0};
    return poll(&watched, 1, 0) > 0;
}

// Waits for a state of the server or of the flood; a safety net ends the wait.
bool waitUntil(const std::function<bool()>& reached) {
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!reached() && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
    return reached();
}

struct FloodShape {
    const char* what;
    int addresses;         // from 127.0.0.7 on
    int headsPerAddress;
    std::vector<std::string> queries;  // of the heads' address, one per address in turn
    std::size_t declared;  // the body each head declares (its first chunk's size when chunked)
    bool chunked = false;
};

// From each address, multipart POSTs to the shop's actions that send their head and then a byte
// of body every two seconds; a head the server answers or closes is opened again at once.
class TrickledUploads {
public:
    TrickledUploads(int port, FloodShape shape) : _port(port), _shape(std::move(shape)) {
        for (int address = 0; address < _shape.addresses; ++address) {
            for (int head = 0; head < _shape.headsPerAddress; ++head) _heads.push_back({address, open(address)});
        }
        _answersByAddress.assign(static_cast<std::size_t>(_shape.addresses), 0);
        _trickle = std::thread([this] { run(); });
    }
    ~TrickledUploads() {
        _stop = true;
        _trickle.join();
        for (const Head& head : _heads) close(head.sock);
    }
    int opened() const { return _opened.load(); }
    // Whether every address has had a head answered or closed by the server.
    bool everyAddressAnswered() const {
        std::lock_guard lock(_mutex);
        for (int answers : _answersByAddress) {
            if (answers == 0) return false;
        }
        return true;
    }

private:
    struct Head {
        int address;
        int sock;
    };

    int open(int address) {
        const std::string& query = _shape.queries[static_cast<std::size_t>(address) % _shape.queries.size()];
        std::string head = "POST /index.php" + query + " HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                           "Content-Type: multipart/form-data; boundary=B\r\n";
        char firstChunk[32];
        std::snprintf(firstChunk, sizeof firstChunk, "%zx\r\n", _shape.declared);
        head += _shape.chunked ? "Transfer-Encoding: chunked\r\n\r\n" + std::string(firstChunk)
                               : "Content-Length: " + std::to_string(_shape.declared) + "\r\n\r\n";
        int sock = shoptest::connectFrom(_port, kFirstFlooder + static_cast<std::uint32_t>(address));
        if (sock >= 0) send(sock, head.data(), head.size(), MSG_NOSIGNAL);
        ++_opened;
        return sock;
    }

    void run() {
        for (int tick = 1; !_stop; ++tick) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            for (Head& head : _heads) {
                if (head.sock >= 0 && !answered(head.sock)) {
                    if (tick % 40 == 0) send(head.sock, "-", 1, MSG_NOSIGNAL);
                    continue;
                }
                close(head.sock);
                {
                    std::lock_guard lock(_mutex);
                    ++_answersByAddress[static_cast<std::size_t>(head.address)];
                }
                head.sock = open(head.address);
            }
        }
    }

    int _port;
    FloodShape _shape;
    std::vector<Head> _heads;
    mutable std::mutex _mutex;
    std::vector<int> _answersByAddress;
    std::atomic<int> _opened{0};
    std::atomic<bool> _stop{false};
    std::thread _trickle;
};

// What an honest shopper sends during a flood, and how many of each were answered.
struct Tally {
    int tries = 0;
    int answered = 0;
    void count(bool wasAnswered) {
        ++tries;
        answered += wasAnswered ? 1 : 0;
    }
};

class BodyFloodTest : public shoptest::ShopUserFixture {
protected:
    void SetUp() override {
        ShopUserFixture::SetUp();
        shop::ShopOptions options;
        // A trickled body the server admitted ends within seconds, and its sender opens another.
        options.requestSeconds = 3;
        startServer(options);
        server->setSocialTokenSecret(kSocialSecret);
        userId = server->createUser("13700000000", "pass-word-2", "买家");
        token = server->loginToken(userId);
    }

    // Another logged-in shopper's token.
    std::string shopperToken(int n) {
        std::string number = std::to_string(n);
        return server->loginToken(server->createUser("1370000010" + number, "pass-word-3", "买家" + number));
    }

    // The application's avatar upload: a logged-in shopper's.
    shoptest::Answer avatar(const std::string& bytes) {
        return postForm({{"c", "member.uploadAvatar", "", ""}, {"client", "1", "", ""}, {"token", token, "", ""},
                         {"avatar", bytes, "photo.jpg", "image/jpeg"}});
    }
    bool formAnswered() {
        auto form = client->Post("/index.php", httplib::Params{{"c", "home.index"}, {"token", token}});
        return form && form->status == 200 && kit::Json::decode(form->body).value["status"].integerValue() == 200;
    }
    // Payments whose order strings the providers refuse: answered by the provider, not a busy server.
    bool alipayAnswered() {
        auto payment = client->Post("/alipay/pay", "partner=\"x\"", "text/plain");
        return payment && payment->status == 200 && payment->body.find("sub_code") != std::string::npos;
    }
    bool unifiedOrderAnswered() {
        auto order = client->Post("/pay/unifiedorder", "<xml><out_trade_no>4</out_trade_no></xml>", "text/xml");
        return order && order->status == 200 && order->body.find("return_code") != std::string::npos;
    }

    // A comment photo of the shopper's received order 4: the shop takes five, and tells the rest so.
    bool commentPhotoAnswered() {
        shoptest::Answer photo = postForm({{"c", "order.orderCommentlist", "", ""}, {"client", "1", "", ""},
                                           {"token", token, "", ""}, {"oid", "4", "", ""}, {"gid", "701", "", ""},
                                           {"action", "submit", "", ""}, {"type", "2", "", ""},
                                           {"images", shoptest::tinyJpeg(), "photo.jpg", "image/jpeg"}});
        return photo.json["status"].integerValue() == 200 || photo.json["errmsg"].text() == "最多上传5张图片";
    }
    // A social login, as the application sends it: an upload with the account's picture.
    bool socialLoginAnswered(const std::string& uid) {
        shoptest::Answer login = postForm({{"c", "user.thirdLogin", "", ""}, {"client", "1", "", ""},
                                           {"token", newToken(), "", ""}, {"type", "2", "", ""}, {"uid", uid, "", ""},
                                           {"username", "企鹅用户", "", ""},
                                           {"access_token", kit::SignedToken::make(kSocialSecret, "qq:" + uid), "", ""},
                                           {"avatar", shoptest::tinyJpeg(), "photo.jpg", "image/jpeg"}});
        return login.json["status"].integerValue() == 200 && !login.json["user"]["member_id"].text().empty();
    }
    // The shopper's avatars and comment photos in turn.
    Tally shopperUploads(int count) {
        Tally uploads;
        for (int i = 0; i < count; ++i) {
            uploads.count(i % 2 == 0 ? avatar(shoptest::tinyJpeg()).json["status"].integerValue() == 200 : commentPhotoAnswered());
        }
        return uploads;
    }
    void commentOnOrder() {
        shop::SeedOrders::giveTo(*server, userId);  // order 4 is received, with goods 701
        ASSERT_EQ(call({{"c", "order.orderCommentlist"}, {"oid", "4"}, {"gid", "701"}, {"text", "很好"}, {"type", "1"},
                        {"action", "submit"}})["status"].integerValue(), 200);
    }
    // The flood is in place: its heads leave no room for another of them, or each address was answered.
    void awaitFlood(const TrickledUploads& flood, std::size_t declared, std::size_t poolBytes) {
        ASSERT_TRUE(waitUntil([&] {
            return server->bodyBytesInFlight() + declared > poolBytes || flood.everyAddressAnswered();
        }));
    }

    // Rounds of a shopper's uploads, forms and payments, each after the flood has opened more heads.
    void shopThrough(const TrickledUploads& flood, Tally& uploads, Tally& forms, Tally& payments) {
        for (int round = 0; round < 3; ++round) {
            int opened = flood.opened();
            // Five megabytes that are no picture: read whole, and told so by the shop itself.
            uploads.count(avatar(std::string(5 * kMegabyte, 'x')).json["errmsg"].text() == "图片无法识别，请换一张");
            uploads.count(avatar(shoptest::tinyJpeg()).json["status"].integerValue() == 200);
            forms.count(formAnswered());
            payments.count(alipayAnswered());
            payments.count(unifiedOrderAnswered());
            if (!waitUntil([&] { return flood.opened() > opened; })) break;
        }
    }
};

TEST_F(BodyFloodTest, UploadsWithoutALoginFromManyAddressesLeaveShoppersTheirUploadsFormsAndPayments) {
    const std::size_t uploadsTotal = shop::BodyLimits{}.inFlightBytes;
    const std::string signIn = "?c=user.thirdLogin";
    const FloodShape shapes[] = {
        {"four addresses", 4, 1, {""}, kDeclared},
        {"eight addresses", 8, 1, {""}, kDeclared},
        {"four addresses, chunked", 4, 1, {""}, kDeclared, true},
        {"eight addresses with a token bound to nobody", 8, 1, {"?token=" + newToken()}, kDeclared},
        {"four addresses naming the social login, three heads each", 4, 3, {signIn}, 3 * kMegabyte - 1},
    };
    for (const FloodShape& shape : shapes) {
        SCOPED_TRACE(shape.what);
        ASSERT_TRUE(waitUntil([&] { return server->bodyBytesInFlight() == 0; })) << "the last flood has gone";
        TrickledUploads flood(server->port(), shape);
        awaitFlood(flood, shape.declared, uploadsTotal);
        Tally uploads, forms, payments;
        shopThrough(flood, uploads, forms, payments);
        std::cout << "[ flood    ] " << shape.what << ": uploads " << uploads.answered << "/" << uploads.tries
                  << ", forms " << forms.answered << "/" << forms.tries << ", payments " << payments.answered << "/"
                  << payments.tries << ", heads opened " << flood.opened() << "\n";
        EXPECT_EQ(uploads.answered, uploads.tries);
        EXPECT_EQ(forms.answered, forms.tries);
        EXPECT_EQ(payments.answered, payments.tries);
        EXPECT_GT(flood.opened(), shape.addresses * shape.headsPerAddress) << "the server ended the flood's heads";
        EXPECT_TRUE(waitUntil([&] { return server->bodyBytesInFlight() <= shop::BodyLimits{}.signInsInFlightBytes; }))
            << "the flood holds no more than the first social logins' share";
    }
}

// One logged-in account's slow uploads, one from each of several addresses: the account holds one
// share, and every other shopper's avatars and comment photos are answered.
TEST_F(BodyFloodTest, OneAccountsUploadsFromManyAddressesLeaveOtherShoppersTheirUploads) {
    commentOnOrder();
    const std::string flooder = "?c=member.uploadAvatar&client=1&token=" + shopperToken(1);
    for (int addresses : {4, 8}) {
        SCOPED_TRACE(std::to_string(addresses) + " addresses");
        ASSERT_TRUE(waitUntil([&] { return server->bodyBytesInFlight() == 0; })) << "the last flood has gone";
        TrickledUploads flood(server->port(), {"one account", addresses, 1, {flooder}, kDeclared});
        awaitFlood(flood, kDeclared, shop::BodyLimits{}.inFlightBytes);
        Tally uploads = shopperUploads(100);
        std::cout << "[ flood    ] one account from " << addresses << " addresses: other shopper's uploads "
                  << uploads.answered << "/" << uploads.tries << ", heads opened " << flood.opened() << "\n";
        EXPECT_EQ(uploads.answered, uploads.tries);
        EXPECT_LE(server->bodyBytesInFlight(), shop::BodyLimits{}.shareBytes) << "the account holds one share";
    }
}

// Slow social logins from strangers without a platform token that checks out, or from one social
// account on many addresses: every other shopper's social login is answered.
TEST_F(BodyFloodTest, SlowSocialLoginsLeaveOtherShoppersTheirSocialLogins) {
    const shop::BodyLimits limits;
    const std::string noToken = "?c=user.thirdLogin";
    const FloodShape shapes[] = {
        {"two addresses without a platform token", 2, 1, {noToken}, 3 * kMegabyte - 1},
        {"sixteen addresses without a platform token", 16, 1, {noToken}, 3 * kMegabyte - 1},
        {"sixteen addresses with a forged platform token", 16, 1, {socialQuery("qq-flood", "nonce.forged")}, 3 * kMegabyte - 1},
        {"one social account on sixteen addresses", 16, 1, {socialQuery("qq-flood")}, 3 * kMegabyte - 1},
    };
    for (const FloodShape& shape : shapes) {
        SCOPED_TRACE(shape.what);
        ASSERT_TRUE(waitUntil([&] { return server->bodyBytesInFlight() == 0; })) << "the last flood has gone";
        TrickledUploads flood(server->port(), shape);
        awaitFlood(flood, shape.declared, limits.signInsInFlightBytes);
        Tally logins;
        for (int i = 0; i < 100; ++i) logins.count(socialLoginAnswered("qq-" + std::to_string(i % 10)));
        std::cout << "[ flood    ] " << shape.what << ": other social logins " << logins.answered << "/" << logins.tries
                  << ", heads opened " << flood.opened() << "\n";
        EXPECT_EQ(logins.answered, logins.tries);
    }
}

// Logged-in shoppers' uploads from four addresses, one account each, that fill the uploads' whole
// budget: forms and payments are still answered, while another upload is asked to come back.
TEST_F(BodyFloodTest, LoggedInUploadsFillingTheirBudgetLeaveFormsAndPayments) {
    const shop::BodyLimits limits;
    std::vector<std::string> accounts;
    for (int n = 1; n <= 4; ++n) accounts.push_back("?token=" + shopperToken(n));
    TrickledUploads flood(server->port(), {"four logged-in addresses", 4, 1, accounts, kDeclared});
    ASSERT_TRUE(waitUntil([&] { return server->bodyBytesInFlight() == limits.inFlightBytes; }));
    EXPECT_EQ(avatar(shoptest::tinyJpeg()).httpStatus, 503) << "the uploads' total holds";
    EXPECT_TRUE(formAnswered());
    EXPECT_TRUE(alipayAnswered());
    EXPECT_TRUE(unifiedOrderAnswered());
}

// The final status of a reply.
int statusOf(const std::string& reply) { return reply.size() > 12 ? std::atoi(reply.c_str() + 9) : 0; }

// Sends a head alone and reads what the server answers before any body has come.
std::string answerToHead(int port, const std::string& query, std::size_t declared, std::uint32_t from) {
    int sock = shoptest::connectFrom(port, from);
    std::string head = "POST /index.php" + query + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: multipart/form-data; "
                       "boundary=B\r\nContent-Length: " + std::to_string(declared) + "\r\n\r\n";
    send(sock, head.data(), head.size(), MSG_NOSIGNAL);
    std::string reply = shoptest::readToEnd(sock);
    close(sock);
    return reply;
}

kit::Value envelopeOf(const std::string& reply) {
    std::size_t body = reply.find("\r\n\r\n");
    return body == std::string::npos ? kit::Value() : kit::Json::decode(reply.substr(body + 4)).value;
}

TEST_F(BodyFloodTest, AnUploadIsAdmittedOnlyFromAHeadThatShowsWhoSendsIt) {
    struct Case {
        const char* what;
        std::string query;
        std::size_t declared;
        int httpStatus;
        long long status;  // the envelope's
        const char* errmsg;
    } refused[] = {
        {"no token", "?c=member.uploadAvatar", kDeclared, 200, 402, "请先登录"},
        {"a token bound to nobody", "?c=member.uploadAvatar&token=" + newToken(), kDeclared, 200, 402, "请先登录"},
        {"a token nobody was given", "?c=member.uploadAvatar&token=0123456789abcdef0123456789abcdef", 1024, 200, 402, "请先登录"},
        {"the social login without a platform token", "?c=user.thirdLogin", 1024, 200, 400, "第三方登录验证失败，请重新授权"},
        {"the social login with a token signed for another account",
         socialQuery("qq-1", kit::SignedToken::make(kSocialSecret, "qq:qq-2")), 1024, 200, 400, "第三方登录验证失败，请重新授权"},
        {"the social login with a token signed for the uid on another platform",
         "?c=user.thirdLogin&type=3&uid=qq-1&access_token=" + kit::SignedToken::make(kSocialSecret, "qq:qq-1"), 1024, 200, 400,
         "第三方登录验证失败，请重新授权"},
        {"the social login with a token signed by another secret",
         socialQuery("qq-1", kit::SignedToken::make("other", "qq:qq-1")), 1024, 200, 400, "第三方登录验证失败，请重新授权"},
        {"the social login past its picture's bound", socialQuery("qq-1"), 4 * kMegabyte, 413, 413, ""},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        std::string reply = answerToHead(server->port(), c.query, c.declared, kFirstFlooder);
        EXPECT_EQ(statusOf(reply), c.httpStatus) << reply.substr(0, 200);
        EXPECT_EQ(envelopeOf(reply)["status"].integerValue(), c.status);
        if (*c.errmsg) EXPECT_EQ(envelopeOf(reply)["errmsg"].text(), c.errmsg);
        EXPECT_EQ(server->bodyBytesInFlight(), 0u);
    }
    // The token in the form's fields comes with the body, too late: the head is what counts.
    shoptest::Answer formToken = answerOf(client->Post("/index.php", httplib::MultipartFormDataItems{
        {"c", "member.uploadAvatar", "", ""}, {"token", token, "", ""}, {"avatar", shoptest::tinyJpeg(), "a.jpg", "image/jpeg"}}));
    EXPECT_EQ(formToken.json["errmsg"].text(), "请先登录");

    // An admitted body at its bound holds its address's share and its account's: a second one
    // from the same address, or of the same account from another address, comes back later.
    struct Admitted {
        const char* what;
        std::string query;
        std::size_t held;
    } admitted[] = {
        {"a logged-in shopper's upload", "?c=member.uploadAvatar&token=" + token, kDeclared},
        {"a first social login's picture", socialQuery("qq-1"), 3 * kMegabyte},
    };
    for (const Admitted& c : admitted) {
        SCOPED_TRACE(c.what);
        int sock = shoptest::connectFrom(server->port(), kFirstFlooder);
        std::string head = "POST /index.php" + c.query + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
                           "multipart/form-data; boundary=B\r\nContent-Length: " + std::to_string(c.held) + "\r\n\r\n";
        send(sock, head.data(), head.size(), MSG_NOSIGNAL);
        EXPECT_TRUE(waitUntil([&] { return server->bodyBytesInFlight() == c.held; }));
        EXPECT_EQ(statusOf(answerToHead(server->port(), c.query, c.held, kFirstFlooder)), 503)
            << "a second body at its bound passes the address's share";
        EXPECT_EQ(statusOf(answerToHead(server->port(), c.query, c.held, kFirstFlooder + 1)), 503)
            << "a second body at its bound passes the account's share";
        close(sock);
        EXPECT_TRUE(waitUntil([&] { return server->bodyBytesInFlight() == 0; }));
    }
}

// A token the database cannot look up now (here its table is away) leaves the sender unknown for
// the moment: the upload is asked to come back, never admitted.
TEST_F(BodyFloodTest, AnUploadWhoseTokenCannotBeCheckedNowIsAskedToComeBack) {
    server->database().exec("ALTER TABLE token_digests RENAME TO token_digests_away");
    std::string reply = answerToHead(server->port(), "?c=member.uploadAvatar&token=" + token, 1024, kFirstFlooder);
    server->database().exec("ALTER TABLE token_digests_away RENAME TO token_digests");
    EXPECT_EQ(statusOf(reply), 503) << reply.substr(0, 200);
    EXPECT_EQ(server->bodyBytesInFlight(), 0u);
    EXPECT_EQ(avatar(shoptest::tinyJpeg()).json["status"].integerValue(), 200) << "once the database is back";
}

}  // namespace
