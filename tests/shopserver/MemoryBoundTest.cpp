// Requests without a login that once made the server hold memory without bound: distinct bodies
// posted to a kept action, large bodies sent at once, a thousand ranges of one picture, endless
// header lines, and 16-bit pictures that are small to send and huge to decode. Each is sent at a size that would have cost
// hundreds of megabytes; the resident memory, sampled while it runs, stays within a bound.

#include <gtest/gtest.h>
#include <httplib.h>
#include <zlib.h>

#include <arpa/inet.h>
#include <malloc.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <thread>

#include "ReleasedTogether.h"
#include "kit/foundation/Json.h"
#include "shopserver/ShopServer.h"

// Memory freed by the server would otherwise count as held while the address sanitizer keeps it
// back to catch late uses (256 MB by default).
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16"; }

namespace {

constexpr long long kMegabyte = 1024 * 1024;
constexpr long long kBoundMegabytes = 150;

long long residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE) / kMegabyte;
}

// Runs the repro while a sampler notes the highest resident memory of the process (server and
// client in one), and reports it with the memory before and after; the peak must stay within the
// bound above the memory before.
void expectBounded(const std::string& what, const std::function<void()>& repro) {
    malloc_trim(0);
    long long before = residentMegabytes();
    std::atomic<long long> peak{before};
    std::atomic<bool> done{false};
    std::thread sampler([&] {
        while (!done) {
            peak = std::max(peak.load(), residentMegabytes());
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    repro();
    done = true;
    sampler.join();
    malloc_trim(0);
    long long after = residentMegabytes();
    std::cout << "[ memory   ] " << what << ": resident " << before << " MB before, " << peak << " MB at the peak, "
              << after << " MB after\n";
    EXPECT_LT(peak - before, kBoundMegabytes) << what;
}

void appendChunk(std::string& png, const char* type, const std::string& data) {
    std::uint32_t length = htonl(static_cast<std::uint32_t>(data.size()));
    png.append(reinterpret_cast<const char*>(&length), 4);
    std::string body = std::string(type, 4) + data;
    png += body;
    std::uint32_t crc = htonl(static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
    png.append(reinterpret_cast<const char*>(&crc), 4);
}

// A black 16-bit RGB PNG of side × side pixels: a few hundred kilobytes holding 6 bytes a pixel.
std::string sixteenBitPng(int side) {
    std::string header(13, '\0');
    std::uint32_t size = htonl(static_cast<std::uint32_t>(side));
    header.replace(0, 4, reinterpret_cast<const char*>(&size), 4);
    header.replace(4, 4, reinterpret_cast<const char*>(&size), 4);
    header[8] = 16;  // bits a sample
    header[9] = 2;   // RGB
    std::string row(1 + static_cast<std::size_t>(side) * 6, '\0'), packed;
    z_stream stream{};
    deflateInit(&stream, 9);
    std::string out(1 << 16, '\0');
    for (int y = 0; y <= side; ++y) {
        stream.next_in = reinterpret_cast<Bytef*>(row.data());
        stream.avail_in = y < side ? static_cast<uInt>(row.size()) : 0;
        int flush = y < side ? Z_NO_FLUSH : Z_FINISH;
        do {
            stream.next_out = reinterpret_cast<Bytef*>(out.data());
            stream.avail_out = static_cast<uInt>(out.size());
            deflate(&stream, flush);
            packed.append(out.data(), out.size() - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    std::string png = "\x89PNG\r\n\x1A\n";
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", packed);
    appendChunk(png, "IEND", "");
    return png;
}

class MemoryBoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.start(0)) << server.error();
        // A picture the catalogue names, large enough that many copies of it would show.
        server.catalogue().set("memory-test", kit::Value::array({kit::Value::dictionary({{"image", kBigPicture}})}));
    }

    static constexpr const char* kBigPicture = "images/big_2048x2048.png";
    shop::ShopServer server;
};

TEST_F(MemoryBoundTest, DistinctBodiesToAKeptActionAreNotKept) {
    std::string body(shop::BodyLimits{}.formBytes, 'x');  // the largest body the action takes
    httplib::Client client("127.0.0.1", server.port());
    client.set_read_timeout(60, 0);
    expectBounded("30 distinct bodies of a form's bound to home.index", [&] {
        for (int i = 0; i < 30; ++i) {
            std::string mark = std::to_string(i);
            body.replace(0, mark.size(), mark);
            auto answer = client.Post("/index.php?c=home.index", body, "text/plain");
            ASSERT_TRUE(answer);
            EXPECT_EQ(kit::Json::decode(answer->body).value["status"].integerValue(), 200);
        }
    });
    EXPECT_LT(server.replies().keptBytes(), static_cast<std::size_t>(kMegabyte)) << "only the answer itself is kept";
}

// POSTs to the shop's actions a body of `head`, `size` bytes from one buffer shared by every
// sender, and `tail`; answers the reply's HTTP status (0 when none came).
int postAtOnce(int port, const std::string& path, const std::string& type, const std::string& head,
               const std::string& shared, std::size_t size, const std::string& tail) {
    int sock = shoptest::connectToLoopback(port);
    if (sock < 0) return 0;
    std::string request = "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\nContent-Type: " +
                          type + "\r\nContent-Length: " + std::to_string(head.size() + size + tail.size()) + "\r\n\r\n" + head;
    send(sock, request.data(), request.size(), MSG_NOSIGNAL);
    for (std::size_t sent = 0; sent < size;) {
        ssize_t written = send(sock, shared.data(), std::min(shared.size(), size - sent), MSG_NOSIGNAL);
        if (written <= 0) break;
        sent += static_cast<std::size_t>(written);
    }
    send(sock, tail.data(), tail.size(), MSG_NOSIGNAL);
    std::string reply = shoptest::readToEnd(sock);
    close(sock);
    return reply.size() > 12 ? std::atoi(reply.c_str() + 9) : 0;
}

TEST_F(MemoryBoundTest, LargeBodiesAtOnceStayWithinTheBodiesBound) {
    const std::string shared(kMegabyte, 'x');
    const std::string upload = "multipart/form-data; boundary=B";
    // Uploads are a logged-in shopper's: any other is refused from its head.
    const std::string uploads = "/index.php?token=" + server.loginToken(server.createUser("13700000000", "pass-word"));
    const std::string fileHead = "--B\r\nContent-Disposition: form-data; name=\"c\"\r\n\r\nhome.index\r\n--B\r\n"
                                 "Content-Disposition: form-data; name=\"avatar\"; filename=\"a.jpg\"\r\n"
                                 "Content-Type: image/jpeg\r\n\r\n";
    struct Case {
        const char* what;
        int senders;
        std::string type;
        std::size_t size;
        bool someAccepted;  // within an upload's bound: accepted while the bodies in flight leave room
    } cases[] = {
        {"40 forms of 8 MB at once", 40, "application/x-www-form-urlencoded", 8 * kMegabyte, false},
        {"24 uploads of 32 MB at once", 24, upload, 32 * kMegabyte, false},
        {"40 uploads of 5 MB at once", 40, upload, 5 * kMegabyte, true},
    };
    for (const Case& c : cases) {
        std::atomic<int> accepted{0}, refused{0}, other{0};
        expectBounded(c.what, [&] {
            shoptest::releasedTogether(c.senders, [&](int) {
                bool isUpload = c.type == upload;
                int status = postAtOnce(server.port(), isUpload ? uploads : "/index.php", c.type, isUpload ? fileHead : "", shared, c.size,
                                        isUpload ? "\r\n--B--\r\n" : "");
                if (status == 200) {
                    ++accepted;
                } else if (status == 413 || status == 503) {
                    ++refused;
                } else {
                    ++other;
                }
            });
        });
        std::cout << "[ memory   ] " << c.what << ": " << accepted << " accepted, " << refused << " refused\n";
        EXPECT_EQ(other.load(), 0) << c.what;
        EXPECT_EQ(accepted.load() > 0, c.someAccepted) << c.what;
        EXPECT_EQ(server.bodyBytesInFlight(), 0u) << c.what;
    }
}

TEST_F(MemoryBoundTest, AThousandRangesGetTheWholePictureOnce) {
    httplib::Client client("127.0.0.1", server.port());
    client.set_read_timeout(60, 0);
    std::string path = std::string("/") + kBigPicture;
    auto whole = client.Get(path.c_str());
    ASSERT_TRUE(whole);
    ASSERT_EQ(whole->status, 200);
    std::string ranges = "bytes=0-";
    for (int i = 1; i < 1000; ++i) ranges += ",0-";
    expectBounded("one Range header of 1,000 parts", [&] {
        auto answer = client.Get(path.c_str(), httplib::Headers{{"Range", ranges}});
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 200);
        EXPECT_EQ(answer->body.size(), whole->body.size()) << "the whole picture, once";
    });
    auto one = client.Get(path.c_str(), httplib::Headers{{"Range", "bytes=10-109"}});
    ASSERT_TRUE(one);
    EXPECT_EQ(one->status, 206);
    EXPECT_EQ(one->body, whole->body.substr(10, 100)) << "a single range is still served";
}

TEST_F(MemoryBoundTest, EndlessHeaderLinesEndTheConnection) {
    int sock = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(server.port()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    long long sent = 0;
    expectBounded("header lines until the server stops reading (up to 256 MB)", [&] {
        std::string lines = "GET /index.php?c=home.index HTTP/1.1\r\n";
        for (int i = 0; i < 10000; ++i) lines += "X-Filler-" + std::to_string(i % 1000) + ": 0123456789\r\n";
        while (sent < 256 * kMegabyte) {
            ssize_t written = send(sock, lines.data(), lines.size(), MSG_NOSIGNAL);
            if (written <= 0) break;
            sent += written;
        }
    });
    EXPECT_LT(sent, 256 * kMegabyte) << "the server read on";
    close(sock);
}

TEST_F(MemoryBoundTest, SixteenBitPicturesAreCountedAtTheirDecodedSize) {
    long long user = server.createUser("13600000000", "pass-word");
    std::string token = server.loginToken(user);
    std::string png = sixteenBitPng(4096);
    std::cout << "[ memory   ] a 16-bit 4096x4096 PNG of " << png.size() / 1024 << " KB\n";
    std::atomic<int> refused{0};
    expectBounded("eight 16-bit 4096x4096 avatars at once", [&] {
        shoptest::releasedTogether(8, [&](int) {
            httplib::Client client("127.0.0.1", server.port());
            client.set_read_timeout(60, 0);
            // The token in the address too: the server admits an upload from its head.
            auto answer = client.Post("/index.php?token=" + token, httplib::MultipartFormDataItems{
                                                         {"c", "member.uploadAvatar", "", ""},
                                                         {"token", token, "", ""},
                                                         {"avatar", png, "photo.jpg", "image/png"}});
            if (answer && kit::Json::decode(answer->body).value["errmsg"].stringValue() == "图片无法识别，请换一张") {
                ++refused;
            }
        });
    });
    EXPECT_EQ(refused.load(), 8);
}

}  // namespace
