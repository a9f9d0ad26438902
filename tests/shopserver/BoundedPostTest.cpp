// A provider's call ends within its deadline whatever the peer does: a peer that trickles its
// answer a byte at a time (each byte well within any per-read time-out) is left, and an answer
// past the size bound is dropped.

#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "shopserver/BoundedPost.h"

namespace {

// Answers one connection with a long body, one byte every 20 ms, until the caller goes away or
// 300 bytes (six seconds) have gone.
class TricklingPeer {
public:
    TricklingPeer() {
        _socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof(address);
        ::bind(_socket, reinterpret_cast<sockaddr*>(&address), size);
        ::listen(_socket, 4);
        ::getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &size);
        _port = ntohs(address.sin_port);
        _thread = std::thread([this] { trickle(); });
    }
    ~TricklingPeer() { ::close(_socket); }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(_port) + "/notify"; }
    // Waits for the peer to end; true when it saw the caller leave while it still had bytes to send.
    bool callerLeftEarly() {
        _thread.join();
        return _callerLeft;
    }

private:
    void trickle() {
        int peer = ::accept(_socket, nullptr, nullptr);
        if (peer < 0) return;
        char request[4096];
        ::recv(peer, request, sizeof request, 0);
        std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 100000\r\n\r\n";
        bool sent = ::send(peer, head.data(), head.size(), MSG_NOSIGNAL) > 0;
        for (int i = 0; sent && i < 300; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            sent = ::send(peer, "s", 1, MSG_NOSIGNAL) == 1;
        }
        _callerLeft = !sent;
        ::close(peer);
    }

    int _socket = -1;
    int _port = 0;
    std::thread _thread;
    std::atomic<bool> _callerLeft{false};
};

}  // namespace

TEST(BoundedPostTest, ATricklingPeerIsLeftAtTheDeadline) {
    TricklingPeer peer;
    EXPECT_FALSE(shop::BoundedPost(500).send(peer.address(), "<xml/>", "text/xml"));
    EXPECT_TRUE(peer.callerLeftEarly()) << "the caller went before the peer was done";
}

// The deadline a provider call has when its caller names none: the peer trickles for six seconds,
// and the call leaves before the peer is done.
TEST(BoundedPostTest, TheDefaultDeadlineLeavesATricklingPeer) {
    TricklingPeer peer;
    EXPECT_FALSE(shop::BoundedPost().send(peer.address(), "<xml/>", "text/xml"));
    EXPECT_TRUE(peer.callerLeftEarly()) << "the caller went before the peer was done";
}

TEST(BoundedPostTest, AnswersArriveWholeAndOthersNotAtAll) {
    httplib::Server peer;
    peer.Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
        response.status = 202;
        response.set_content(request.get_header_value("Content-Type") + "|" + request.body, "text/plain");
    });
    peer.Post("/large", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(std::string(65537, 'x'), "text/plain");  // one byte past 64 KB
    });
    peer.Post("/largest", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(std::string(65536, 'x'), "text/plain");
    });
    peer.Post("/moved", [](const httplib::Request&, httplib::Response& response) {
        response.set_redirect("/echo");
    });
    int port = peer.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { peer.listen_after_bind(); });
    while (!peer.is_running()) std::this_thread::yield();
    std::string base = "http://127.0.0.1:" + std::to_string(port);

    auto echoed = shop::BoundedPost().send(base + "/echo", "a=1&b=2", "application/x-www-form-urlencoded");
    ASSERT_TRUE(echoed);
    EXPECT_EQ(echoed->status, 202);
    EXPECT_EQ(echoed->body, "application/x-www-form-urlencoded|a=1&b=2");
    auto largest = shop::BoundedPost().send(base + "/largest", "x", "text/plain");
    ASSERT_TRUE(largest);
    EXPECT_EQ(largest->body.size(), 65536u);
    auto moved = shop::BoundedPost().send(base + "/moved", "x", "text/plain");
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->status, 302) << "a redirect is not followed";
    for (std::string refused : {base + "/large", "https://127.0.0.1:" + std::to_string(port) + "/echo",
                                std::string("file:///etc/passwd"), "gopher://127.0.0.1:" + std::to_string(port) + "/echo"}) {
        EXPECT_FALSE(shop::BoundedPost().send(refused, "x", "text/plain")) << refused;
    }
    peer.stop();
    serving.join();
}
