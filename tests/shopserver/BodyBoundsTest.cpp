// Request bodies are bounded by route and in all while in flight: a body declared past its route's
// bound is refused from its head (413), one the bodies in flight leave no room for is asked to
// come back (503), and a body of unknown length is cut at its route's bound. The server runs with
// small bounds here, so that each is reached with a few kilobytes.

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "LoopbackSocket.h"
#include "kit/foundation/Json.h"
#include "shopserver/ShopServer.h"

namespace {

constexpr std::size_t kForm = 1024;
constexpr std::size_t kUpload = 16 * 1024;
constexpr std::size_t kInFlight = 40 * 1024;

// Sends the bytes and reads the reply until the server closes the connection.
std::string exchange(int port, const std::string& request) {
    int sock = shoptest::connectToLoopback(port);
    EXPECT_GE(sock, 0);
    send(sock, request.data(), request.size(), MSG_NOSIGNAL);
    std::string reply = shoptest::readToEnd(sock);
    close(sock);
    return reply;
}

// A multipart body naming the action, with one file part of `size` bytes.
std::string multipart(const std::string& action, std::size_t size) {
    return "--B\r\nContent-Disposition: form-data; name=\"c\"\r\n\r\n" + action +
           "\r\n--B\r\nContent-Disposition: form-data; name=\"images\"; filename=\"p.jpg\"\r\n"
           "Content-Type: image/jpeg\r\n\r\n" +
           std::string(size, 'x') + "\r\n--B--\r\n";
}

std::string post(const std::string& path, const std::string& type, const std::string& body) {
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: " + type +
           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// The final status: an interim "100 Continue" is passed over.
int statusOf(std::string reply) {
    if (reply.starts_with("HTTP/1.1 100")) reply.erase(0, reply.find("\r\n\r\n") + 4);
    return reply.size() > 12 ? std::atoi(reply.c_str() + 9) : 0;
}

kit::Value envelopeOf(const std::string& reply) {
    std::size_t body = reply.find("\r\n\r\n");
    return body == std::string::npos ? kit::Value() : kit::Json::decode(reply.substr(body + 4)).value;
}

// Waits for a state of the server a request brings about; a safety net ends the wait.
void waitUntil(const std::function<bool()>& reached) {
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!reached() && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
    ASSERT_TRUE(reached());
}

class BodyBoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        shop::ShopOptions options;
        options.keepAliveSeconds = 0;
        options.bodies = {kForm, kUpload, kInFlight};
        server = std::make_unique<shop::ShopServer>(options);
        ASSERT_TRUE(server->start(0)) << server->error();
        uploads = "/index.php?token=" + server->loginToken(server->createUser("13700000000", "pass-word"));
    }
    void TearDown() override { server->stop(); }

    std::unique_ptr<shop::ShopServer> server;
    std::string uploads;  // the shop's actions, for a logged-in shopper's uploads
};

TEST_F(BodyBoundsTest, EachRouteKeepsItsBodiesWithinItsBound) {
    const std::string upload = "multipart/form-data; boundary=B";
    const std::string overhead = multipart("home.index", 0);
    struct Case {
        const char* what;
        std::string request;
        int status;
    } cases[] = {
        {"a form at its bound", post("/index.php?c=home.index", "text/plain", std::string(kForm, 'x')), 200},
        {"a form past its bound", post("/index.php?c=home.index", "text/plain", std::string(kForm + 1, 'x')), 413},
        {"a form-encoded body past a form's bound",
         post("/index.php", "application/x-www-form-urlencoded", "c=home.index&x=" + std::string(kForm, 'x')), 413},
        {"an upload at its bound", post(uploads, upload, multipart("home.index", kUpload - overhead.size())), 200},
        {"an upload past its bound", post(uploads, upload, multipart("home.index", kUpload)), 413},
        {"an upload to a route of forms", post("/pay/notify", upload, multipart("home.index", kForm)), 413},
        {"a form carrying the server's own refusal mark",
         "POST /index.php?c=home.index HTTP/1.1\r\nHost: x\r\nX-Kelvora-Refused: 413\r\nExpect: 100-continue\r\n"
         "Content-Type: text/plain\r\nContent-Length: 1\r\n\r\nx",
         200},
        {"a declared length past all memory",
         "POST /index.php?c=home.index HTTP/1.1\r\nHost: x\r\nContent-Length: 99999999999999999999\r\n\r\n", 413},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string reply = exchange(server->port(), c.request);
        EXPECT_EQ(statusOf(reply), c.status) << reply.substr(0, 200);
        if (c.status != 200) {
            EXPECT_EQ(envelopeOf(reply)["status"].integerValue(), c.status) << "the shop's envelope";
            EXPECT_NE(reply.find("Connection: close"), std::string::npos);
        }
        EXPECT_EQ(server->bodyBytesInFlight(), 0u);
    }
    // A client that sends its whole body before it reads (as this library's does) gets the refusal
    // too, not a connection reset under its feet.
    httplib::Client client("127.0.0.1", server->port());
    auto refused = client.Post("/index.php?c=home.index", std::string(4 * 1024 * 1024, 'x'), "text/plain");
    ASSERT_TRUE(refused) << httplib::to_string(refused.error());
    EXPECT_EQ(refused->status, 413);
}

TEST_F(BodyBoundsTest, ABodyOfUnknownLengthIsCutAtItsBound) {
    std::string chunk = std::string(kForm / 2, 'x');
    char size[32];
    std::snprintf(size, sizeof size, "%zx\r\n", chunk.size());
    std::string chunks;
    for (int i = 0; i < 8; ++i) chunks += size + chunk + "\r\n";
    std::string reply = exchange(server->port(), "POST /index.php?c=home.index HTTP/1.1\r\nHost: x\r\n"
                                                 "Transfer-Encoding: chunked\r\nContent-Type: text/plain\r\n\r\n" +
                                                     chunks + "0\r\n\r\n");
    EXPECT_NE(statusOf(reply), 200) << reply.substr(0, 200);
    EXPECT_EQ(server->bodyBytesInFlight(), 0u);
    EXPECT_EQ(statusOf(exchange(server->port(), post("/index.php?c=home.index", "text/plain", "x"))), 200);
}

// A chunked form is bounded by what it carries: cut into many small chunks, whose framing alone
// passes the bound, a form at its bound is still taken.
TEST_F(BodyBoundsTest, AChunkedBodyIsBoundedByItsPayloadNotItsFraming) {
    auto chunked = [](std::size_t payload, std::size_t chunkSize) {
        std::string chunks;
        for (std::size_t sent = 0; sent < payload; sent += chunkSize) {
            std::size_t size = std::min(chunkSize, payload - sent);
            char line[32];
            std::snprintf(line, sizeof line, "%zx\r\n", size);
            chunks += line + std::string(size, 'x') + "\r\n";
        }
        return "POST /index.php?c=home.index HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n"
               "Content-Type: text/plain\r\n\r\n" + chunks + "0\r\n\r\n";
    };
    struct Case {
        const char* what;
        std::string request;
        bool taken;
    } cases[] = {
        {"a small chunked form", chunked(3, 3), true},
        {"a form at its bound in one chunk", chunked(kForm, kForm), true},
        {"a form at its bound in chunks of 8 bytes", chunked(kForm, 8), true},
        {"a form past its bound in chunks of 8 bytes", chunked(kForm + 1, 8), false},
        {"a chunk whose size is no number", "POST /index.php?c=home.index HTTP/1.1\r\nHost: x\r\n"
                                            "Transfer-Encoding: chunked\r\n\r\nzz\r\nx\r\n0\r\n\r\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string reply = exchange(server->port(), c.request);
        EXPECT_EQ(statusOf(reply) == 200, c.taken) << reply.substr(0, 200);
        EXPECT_EQ(server->bodyBytesInFlight(), 0u);
    }
}

TEST_F(BodyBoundsTest, BodiesInFlightAtOnceStayWithinTheirBound) {
    const std::string upload = "multipart/form-data; boundary=B";
    std::string whole = post(uploads, upload, multipart("home.index", kUpload - 200));
    std::size_t declared = whole.size() - whole.find("\r\n\r\n") - 4;
    // Two uploads whose heads have come and whose bodies are on their way.
    int first = shoptest::connectToLoopback(server->port());
    int second = shoptest::connectToLoopback(server->port());
    for (int sock : {first, second}) send(sock, whole.data(), whole.size() / 2, MSG_NOSIGNAL);
    waitUntil([&] { return server->bodyBytesInFlight() == 2 * declared; });

    std::string busy = exchange(server->port(), whole);
    EXPECT_EQ(statusOf(busy), 503) << busy.substr(0, 200);
    EXPECT_EQ(envelopeOf(busy)["status"].integerValue(), 503);
    EXPECT_EQ(statusOf(exchange(server->port(), post("/index.php?c=home.index", "text/plain", "x"))), 200)
        << "a small form still fits";

    close(first);
    close(second);
    waitUntil([&] { return server->bodyBytesInFlight() == 0; });
    EXPECT_EQ(statusOf(exchange(server->port(), whole)), 200) << "the bodies gone, the upload fits";
}

}  // namespace
