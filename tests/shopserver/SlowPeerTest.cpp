// Peers that hold connections without finishing a request: they cannot keep the server from
// answering others, and a request that does not arrive in time loses its connection.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <string_view>
#include <iostream>
#include <thread>
#include <vector>

#include "LoopbackSocket.h"
#include "ShopServerFixture.h"

namespace {

constexpr int kSlowPeers = 64;

constexpr std::uint32_t kOwnAddress = 0x7f000001;     // 127.0.0.1, as the application's requests
constexpr std::uint32_t kSecondAddress = 0x7f000002;  // 127.0.0.2, another peer

using shoptest::connectFrom;

// A connection from another loopback address (127.0.0.2), so that it counts as another peer than
// the test's own client on 127.0.0.1.
int connectFromSecondAddress(int port) { return connectFrom(port, kSecondAddress); }

void sendText(int sock, const std::string& text) { send(sock, text.data(), text.size(), MSG_NOSIGNAL); }

// Whether the server closed the connection within the time (perhaps after a refusal): reads
// reach its end.
bool closedByServer(int sock, std::chrono::seconds within) {
    auto deadline = std::chrono::steady_clock::now() + within;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd watched{sock, POLLIN, 0};
        if (poll(&watched, 1, 100) <= 0) continue;
        char bytes[512];
        if (recv(sock, bytes, sizeof bytes, 0) <= 0) return true;
    }
    return false;
}

// Sends the text on the socket every 0.1 s (400 times at most) until it goes out of scope.
class EveryTenthOfASecond {
public:
    EveryTenthOfASecond(int sock, std::string text)
        : _thread([this, sock, text = std::move(text)] {
              for (int i = 0; !_stop && i < 400; ++i) {
                  sendText(sock, text);
                  std::this_thread::sleep_for(std::chrono::milliseconds(100));
              }
          }) {}
    ~EveryTenthOfASecond() {
        _stop = true;
        _thread.join();
    }

private:
    std::atomic<bool> _stop{false};
    std::thread _thread;
};

// Opens slow connections that send one header line at a time and never finish their head, from
// the given addresses in turn (127.0.0.2 unless told).
class SlowPeers {
public:
    SlowPeers(int port, int count, std::vector<std::uint32_t> addresses = {kSecondAddress}, bool silent = false) {
        for (int i = 0; i < count; ++i) {
            int sock = connectFrom(port, addresses[static_cast<std::size_t>(i) % addresses.size()]);
            if (sock < 0) continue;
            if (!silent) sendText(sock, "GET /index.php?c=home.index HTTP/1.1\r\nHost: 127.0.0.1\r\n");
            _sockets.push_back(sock);
        }
        if (silent) return;
        _trickle = std::thread([this] {
            for (int line = 0; !_stop; ++line) {
                for (int sock : _sockets) sendText(sock, "X-Slow-" + std::to_string(line) + ": 1\r\n");
                for (int wait = 0; wait < 10 && !_stop; ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        });
    }
    ~SlowPeers() {
        _stop = true;
        if (_trickle.joinable()) _trickle.join();
        for (int sock : _sockets) close(sock);
    }
    std::size_t opened() const { return _sockets.size(); }

private:
    std::vector<int> _sockets;
    std::atomic<bool> _stop{false};
    std::thread _trickle;
};

TEST(SlowPeerTest, SlowPeersDoNotKeepOthersWaitingAndOnePeerHoldsOnlyItsShare) {
    shop::ShopServer server;
    ASSERT_TRUE(server.start(0)) << server.error();
    SlowPeers slow(server.port(), kSlowPeers);
    ASSERT_EQ(slow.opened(), static_cast<std::size_t>(kSlowPeers));

    // The peer's share is taken: one more connection from it is closed unanswered.
    int extra = connectFromSecondAddress(server.port());
    ASSERT_GE(extra, 0);
    sendText(extra, "GET /index.php?c=home.index HTTP/1.1\r\n");
    EXPECT_TRUE(closedByServer(extra, std::chrono::seconds(30)));
    close(extra);

    httplib::Client normal("127.0.0.1", server.port());
    normal.set_connection_timeout(3, 0);
    normal.set_read_timeout(3, 0);
    auto answer = normal.Get("/index.php?c=home.index");
    ASSERT_TRUE(answer) << "a normal request got no answer while slow peers held connections";
    EXPECT_EQ(kit::Json::decode(answer->body).value["status"].integerValue(), 200);
}

TEST(SlowPeerTest, RequestThatDoesNotArriveInTimeLosesItsConnection) {
    shop::ShopOptions options;
    options.requestSeconds = 1;
    shop::ShopServer server(options);
    ASSERT_TRUE(server.start(0)) << server.error();
    SlowPeers slow(server.port(), 1);
    ASSERT_EQ(slow.opened(), 1u);

    int trickling = connectFromSecondAddress(server.port());
    ASSERT_GE(trickling, 0);
    sendText(trickling, "GET /index.php?c=home.index HTTP/1.1\r\n");
    {
        EveryTenthOfASecond lines(trickling, "X-Line: 1\r\n");
        EXPECT_TRUE(closedByServer(trickling, std::chrono::seconds(30))) << "still open while sending a header line every 0.1 s";
    }
    close(trickling);
}

// The application's own requests, each on a new connection from 127.0.0.1 as the client library
// makes them: every one is answered, and the slowest answer's time is given (within a second is
// the signal that slow peers did not hold the server).
std::chrono::milliseconds slowestOwnRequest(int port, int requests) {
    std::chrono::milliseconds slowest{0};
    for (int i = 0; i < requests; ++i) {
        httplib::Client own("127.0.0.1", port);
        own.set_connection_timeout(10, 0);
        own.set_read_timeout(10, 0);
        auto started = std::chrono::steady_clock::now();
        auto answer = own.Get("/index.php?c=home.index");
        auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
        if (!answer || kit::Json::decode(answer->body).value["status"].integerValue() != 200) {
            ADD_FAILURE() << "request " << i << " of the application went unanswered";
            return std::chrono::milliseconds::max();
        }
        slowest = std::max(slowest, took);
    }
    return slowest;
}

TEST(SlowPeerTest, SlowSocketsFromTheApplicationsOwnAddressOrSpreadDoNotHoldItsRequests) {
    struct Case {
        const char* what;
        std::vector<std::uint32_t> addresses;
        bool silent;
    } cases[] = {
        {"200 slow sockets from 127.0.0.1", {kOwnAddress}, false},
        {"200 slow sockets from 127.0.0.2 to .5", {0x7f000002, 0x7f000003, 0x7f000004, 0x7f000005}, false},
        {"200 idle sockets from 127.0.0.1", {kOwnAddress}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shop::ShopServer server;
        ASSERT_TRUE(server.start(0)) << server.error();
        SlowPeers slow(server.port(), 200, c.addresses, c.silent);
        ASSERT_EQ(slow.opened(), 200u);
        // The first is answered once the server has taken in the burst of 200 connections (and
        // built the home page); the rest are timed while the slow sockets stay open.
        slowestOwnRequest(server.port(), 1);
        std::chrono::milliseconds slowest = slowestOwnRequest(server.port(), 80);
        std::cout << "[ answered ] " << c.what << ": the slowest of 80 requests took " << slowest.count() << " ms\n";
        // A request held behind the slow sockets waits for one of their heads' deadlines; anything
        // well short of it is the machine's load, not the server.
        EXPECT_LT(slowest, std::chrono::seconds(shop::ShopOptions{}.headSeconds) / 2);
    }
}

// Connections from a few addresses that send their heads a byte a second, each opened again as soon
// as the server closes it: while they take every place, the server keeps making room for new
// connections, always for the time of one tick of theirs.
class ByteASecondHeads {
public:
    ByteASecondHeads(int port, int addresses, int perAddress) : _port(port) {
        for (int address = 0; address < addresses; ++address) {
            std::uint32_t from = kFirstHeadAddress + static_cast<std::uint32_t>(address);
            for (int i = 0; i < perAddress; ++i) _heads.push_back({from, -1, 0});
        }
        for (Head& head : _heads) reopen(head);
        _thread = std::thread([this] { run(); });
    }
    ~ByteASecondHeads() {
        _stop = true;
        _thread.join();
        for (const Head& head : _heads) close(head.sock);
    }
    int opened() const { return _opened.load(); }

private:
    static constexpr std::uint32_t kFirstHeadAddress = 0x7f000011;  // 127.0.0.17 on
    static constexpr std::string_view kHead = "GET /index.php?c=home.index HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";

    struct Head {
        std::uint32_t address;
        int sock;
        std::size_t sent;
    };

    void reopen(Head& head) {
        if (head.sock >= 0) close(head.sock);
        head.sock = connectFrom(_port, head.address);
        head.sent = 0;
        ++_opened;
    }

    void run() {
        for (int tick = 1; !_stop; ++tick) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            for (Head& head : _heads) {
                pollfd watched{head.sock, POLLIN, 0};
                if (head.sock < 0 || poll(&watched, 1, 0) > 0) {
                    reopen(head);
                } else if (tick % 10 == 0 && head.sent + 1 < kHead.size()) {
                    send(head.sock, kHead.data() + head.sent++, 1, MSG_NOSIGNAL);
                }
            }
        }
    }

    int _port;
    std::vector<Head> _heads;
    std::atomic<int> _opened{0};
    std::atomic<bool> _stop{false};
    std::thread _thread;
};

// A shopper's request on a connection of its own; `pause` parts its head in two, as a slow network
// does. True when the shop answered it: a body holding `answer`.
bool honestRequestAnswered(int port, const std::string& head, const std::string& rest, std::chrono::milliseconds pause,
                           const std::string& answer) {
    int sock = connectFrom(port, kOwnAddress);
    if (sock < 0) return false;
    sendText(sock, head);
    if (pause.count() > 0) std::this_thread::sleep_for(pause);
    sendText(sock, rest);
    std::string reply = shoptest::readToEnd(sock);
    close(sock);
    std::size_t body = reply.find("\r\n\r\n");
    return reply.starts_with("HTTP/1.1 200") && body != std::string::npos && reply.find(answer, body) != std::string::npos;
}

// Heads at a byte a second from four addresses, 64 connections each (twice the server's places):
// room for a shopper's connection is made at the cost of those addresses, so no request of a
// shopper is closed, neither a quick one nor one whose head takes a moment to arrive.
TEST(SlowPeerTest, HeadsAtAByteASecondFromFourAddressesCloseNoShoppersRequest) {
    shop::ShopServer server;
    ASSERT_TRUE(server.start(0)) << server.error();
    ByteASecondHeads heads(server.port(), 4, 64);
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (heads.opened() < 4 * 64 * 2 && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
    ASSERT_GE(heads.opened(), 4 * 64 * 2) << "the server makes room by closing heads, and they come back";

    const std::string home = "GET /index.php?c=home.index HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    const std::string payment = "POST /alipay/pay HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/plain\r\n";
    const std::string paymentRest = "Content-Length: 11\r\nConnection: close\r\n\r\npartner=\"x\"";
    const std::string homeRest = "Connection: close\r\n\r\n";
    int quick = 0, quickAnswered = 0, slow = 0, slowAnswered = 0;
    for (int i = 0; i < 100; ++i) {
        bool pays = i % 4 == 3;
        bool paused = i % 10 == 9;
        // A payment whose order string the provider refuses is answered by the provider, with its sub_code.
        std::string answer = pays ? "sub_code" : "\"status\":200";
        bool answered = honestRequestAnswered(server.port(), pays ? payment : home, pays ? paymentRest : homeRest,
                                              std::chrono::milliseconds(paused ? 500 : 0), answer);
        (paused ? slow : quick) += 1;
        (paused ? slowAnswered : quickAnswered) += answered ? 1 : 0;
    }
    std::cout << "[ answered ] " << quickAnswered << "/" << quick << " quick requests, " << slowAnswered << "/" << slow
              << " with their head in two pieces 0.5 s apart; heads opened " << heads.opened() << "\n";
    EXPECT_EQ(quickAnswered, quick);
    EXPECT_EQ(slowAnswered, slow);
}

// Bytes that keep coming on one connection do not keep it: a body that trickles past the request's
// time (what follows would read as requests of their own were the connection kept), and requests
// that never stop past the connection's life.
TEST(SlowPeerTest, AConnectionPastItsBoundsIsClosedWhileBytesKeepComing) {
    struct Case {
        const char* what;
        std::function<void(shop::ShopOptions&)> bound;
        const char* opening;
        const char* repeated;
    } cases[] = {
        {"a trickled body", [](shop::ShopOptions& o) { o.requestSeconds = 1; },
         "POST /index.php?c=home.index HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/plain\r\n"
         "Content-Length: 100000\r\n\r\n",
         "GET /index.php?c=home.index HTTP/1.1\r\n\r\n"},
        {"a request every 0.1 s", [](shop::ShopOptions& o) { o.connectionSeconds = 1; }, "",
         "GET /index.php?c=home.index HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shop::ShopOptions options;
        c.bound(options);
        shop::ShopServer server(options);
        ASSERT_TRUE(server.start(0)) << server.error();
        int sock = connectFromSecondAddress(server.port());
        ASSERT_GE(sock, 0);
        sendText(sock, c.opening);
        {
            EveryTenthOfASecond bytes(sock, c.repeated);
            EXPECT_TRUE(closedByServer(sock, std::chrono::seconds(30))) << "still open";
        }
        close(sock);
    }
}

}  // namespace
