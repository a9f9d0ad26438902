// A client without a login that opens large uploads and trickles their bodies holds only its own
// address's share of the bodies in flight: uploads, forms and payments from other addresses are
// still answered.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <poll.h>
#include <thread>
#include <vector>

#include "LoopbackSocket.h"
#include "ShopUserFixture.h"
#include "TinyJpeg.h"
#include "shopserver/actions/SeedOrders.h"

namespace {

constexpr std::uint32_t kFlooder = 0x7f000002;  // 127.0.0.2; the test's client is 127.0.0.1
constexpr int kHeads = 4;
constexpr std::size_t kDeclared = 8 * 1024 * 1024;

// Whether the server has answered (or closed) the socket, without waiting.
bool answered(int sock) {
    pollfd watched{sock, POLLIN, 0};
    return poll(&watched, 1, 0) > 0;
}

// Multipart heads declaring an upload at its bound, each then sending a byte every two seconds.
class TrickledUploads {
public:
    TrickledUploads(int port, int count) {
        std::string head = "POST /index.php HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: multipart/form-data; "
                           "boundary=B\r\nContent-Length: " + std::to_string(kDeclared) + "\r\n\r\n";
        for (int i = 0; i < count; ++i) {
            int sock = shoptest::connectFrom(port, kFlooder);
            if (sock >= 0) send(sock, head.data(), head.size(), MSG_NOSIGNAL);
            _sockets.push_back(sock);
        }
        _trickle = std::thread([this] {
            for (int tick = 1; !_stop; ++tick) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                if (tick % 40 != 0) continue;
                for (int sock : _sockets) send(sock, "-", 1, MSG_NOSIGNAL);
            }
        });
    }
    ~TrickledUploads() {
        _stop = true;
        _trickle.join();
        for (int sock : _sockets) close(sock);
    }
    int refused() const {
        int count = 0;
        for (int sock : _sockets) count += answered(sock) ? 1 : 0;
        return count;
    }

private:
    std::vector<int> _sockets;
    std::atomic<bool> _stop{false};
    std::thread _trickle;
};

using BodyFloodTest = shoptest::ShopUserFixture;

TEST_F(BodyFloodTest, TrickledUploadsOfOneAddressLeaveOthersTheirUploadsFormsAndPayments) {
    shop::SeedOrders::giveTo(*server, userId);  // order 4 is received, with goods 701
    ASSERT_EQ(call({{"c", "order.orderCommentlist"}, {"oid", "4"}, {"gid", "701"}, {"text", "很好"}, {"type", "1"},
                    {"action", "submit"}})["status"].integerValue(), 200);
    TrickledUploads flood(server->port(), kHeads);
    // Every head is either admitted (its bytes held) or refused.
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (server->bodyBytesInFlight() + flood.refused() * kDeclared != kHeads * kDeclared &&
           std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::yield();
    }
    EXPECT_LE(server->bodyBytesInFlight(), shop::BodyLimits{}.peerBytes) << "the flooder holds only its share";

    auto photo = [&](const std::string& bytes) {
        return postForm({{"c", "order.orderCommentlist", "", ""}, {"token", token, "", ""}, {"oid", "4", "", ""},
                         {"gid", "701", "", ""}, {"action", "submit", "", ""}, {"type", "2", "", ""},
                         {"images", bytes, "photo.jpg", "image/jpeg"}});
    };
    shoptest::Answer large = photo(std::string(5 * 1024 * 1024 + 1, 'x'));
    EXPECT_EQ(large.httpStatus, 200);
    EXPECT_EQ(large.json["errmsg"].text(), "图片不能超过5MB") << "the shop's own answer, not a busy server's";
    EXPECT_EQ(photo(shoptest::tinyJpeg()).json["status"].integerValue(), 200);
    auto form = client->Post("/index.php", httplib::Params{{"c", "home.index"}});
    ASSERT_TRUE(form);
    EXPECT_EQ(form->status, 200);
    auto payment = client->Post("/alipay/pay", "partner=\"x\"", "text/plain");
    ASSERT_TRUE(payment);
    EXPECT_NE(payment->status, 503) << payment->body;
}

}  // namespace
