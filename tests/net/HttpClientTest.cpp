/*
 * Tests the asynchronous HTTP client against an in-process loopback server. Each test registers
 * handlers on the server and starts it, then sends through the client. It turns the main run loop
 * until the callback has run, and checks both what the server saw and the response the client
 * reported. Failures are checked by their kind in the response's failure field and by words in its
 * error text: connection failed, timed out, HTTP status, answer lost and too large. Two cases need
 * the network to misbehave: a proxy that drops answers, and a raw socket thread that resets
 * mid-body. The query-string encoder has its own plain test.
 */
#include "kit/net/HttpClient.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <thread>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "kit/foundation/RunLoop.h"
#include "kit/net/QueryString.h"
#include "tests/net/LoopbackServer.h"
#include "tests/net/SelfSignedCertificate.h"
#include "tests/support/AnswerDroppingProxy.h"

namespace kit {
namespace {

using testing::LoopbackServer;
using ::AnswerDroppingProxy;

// Shared fixture: every test gets a fresh loopback server, a fresh client and a main loop emptied
// on both sides of the test.
class HttpClientTest : public ::testing::Test {
protected:
    // Resetting before and after keeps work posted by one test from running inside the next.
    void SetUp() override { RunLoop::main().reset(); }
    void TearDown() override { RunLoop::main().reset(); }

    // Sends through the client and turns the main loop until the callback has run there.
    HttpResponse sendAndWait(HttpRequest request) {
        HttpResponse result;
        bool called = false;
        // The callback captures locals by reference, so the caller must keep turning the loop
        // until it has run. The two thread checks prove the answer was handed back to the main
        // loop rather than delivered on a network thread.
        client.send(std::move(request), [&](const HttpResponse& response) {
            EXPECT_TRUE(RunLoop::main().isMainThread());
            EXPECT_EQ(std::this_thread::get_id(), testThread);
            result = response;
            called = true;
        });
        // runUntil reports false if called is still unset when its limit of 60 runs out. The
        // failure is recorded and a default response comes back.
        EXPECT_TRUE(RunLoop::main().runUntil([&] { return called; }, 60));
        return result;
    }

    // Initialised while the fixture is built on the test thread, so callbacks can compare their
    // own thread id against it.
    std::thread::id testThread = std::this_thread::get_id();
    LoopbackServer server;
    HttpClient client;  // destroyed first: its kept-alive connections close before the server stops
};

// Keys are sorted by byte order, so "B" (0x42) comes before "_" (0x5F), which comes before "a" and
// "b". Values are escaped except for letters, digits and "-._~". Space becomes %20 rather than
// "+". 750.0 is written "750" and booleans as 1 and 0. An array repeats key[] in its own order. A
// dictionary becomes key[sub] with its subkeys sorted too. A null value leaves a bare key, while
// an empty string keeps its "=".
TEST(QueryStringTest, WritesPairsSortedAndEscaped) {
    struct Case {
        const char* name;
        Value parameters;
        std::string expected;
    };
    std::vector<Case> cases = {
        {"empty", Value::dictionary(), ""},
        {"byte order of keys", Value::dictionary({{"b", "2"}, {"B", "1"}, {"a", "3"}, {"_", "4"}}), "B=1&_=4&a=3&b=2"},
        {"reserved characters", Value::dictionary({{"q", ":/?&=;+!@#$()',*"}}),
         "q=%3A%2F%3F%26%3D%3B%2B%21%40%23%24%28%29%27%2C%2A"},
        {"unreserved kept, space and percent escaped", Value::dictionary({{"q", "Az09-._~ %"}}), "q=Az09-._~%20%25"},
        {"UTF-8", Value::dictionary({{"名", "中文"}}), "%E5%90%8D=%E4%B8%AD%E6%96%87"},
        {"numbers and bools", Value::dictionary({{"i", 42}, {"n", -7}, {"d", 2.5}, {"w", 750.0}, {"t", true}, {"f", false}}),
         "d=2.5&f=0&i=42&n=-7&t=1&w=750"},
        {"nested containers", Value::dictionary({{"ids", Value::array({3, 1})}, {"o", Value::dictionary({{"z", 1}, {"a", "x"}})}}),
         "ids%5B%5D=3&ids%5B%5D=1&o%5Ba%5D=x&o%5Bz%5D=1"},
        {"JSON null is a bare key", Value::dictionary({{"k", Value::null()}, {"m", ""}}), "k&m="},
    };
    for (const auto& c : cases) EXPECT_EQ(QueryString::encode(c.parameters), c.expected) << c.name;

    // appendTo starts the query with "?" when there is none, continues with "&" after an existing
    // one, and inserts before any "#fragment". An empty dictionary leaves the address untouched.
    EXPECT_EQ(QueryString::appendTo("http://h/index.php", Value::dictionary({{"c", "a.b"}})), "http://h/index.php?c=a.b");
    EXPECT_EQ(QueryString::appendTo("http://h/p?x=1#top", Value::dictionary({{"c", "a"}})), "http://h/p?x=1&c=a#top");
    EXPECT_EQ(QueryString::appendTo("http://h/p", Value::dictionary()), "http://h/p");
}

TEST_F(HttpClientTest, GetSendsTheExactQueryBytes) {
    std::string target;
    // request.target is the path plus the query exactly as the bytes arrived, so the expectation
    // below checks the encoding on the wire.
    server.server().Get("/index.php", [&](const httplib::Request& request, httplib::Response& response) {
        target = request.target;
        response.set_content("{\"status\":200}", "application/json");
    });
    server.start();

    auto parameters = Value::dictionary({{"c", "goods.search"}, {"keyword", "鞋 & 包"}, {"page", 2}, {"price", 19.9},
                                         {"token", "a/b+c=d"}, {"client", "1"}, {"url", "http://x.y/?a=1;b=2"}});
    HttpResponse response = sendAndWait(HttpRequest::get(server.url("/index.php"), parameters));

    ASSERT_TRUE(response.ok()) << response.error;
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.text(), "{\"status\":200}");
    EXPECT_EQ(response.header("content-type"), "application/json");
    // The keys arrive sorted: c, client, keyword, page, price, token, url. The UTF-8 characters,
    // the spaces and the "&" inside the keyword are all escaped, and 19.9 keeps its decimal.
    EXPECT_EQ(target,
              "/index.php?c=goods.search&client=1&keyword=%E9%9E%8B%20%26%20%E5%8C%85&page=2&price=19.9"
              "&token=a%2Fb%2Bc%3Dd&url=http%3A%2F%2Fx.y%2F%3Fa%3D1%3Bb%3D2");
}

// One part of a multipart body as the server received it; content stays empty for a part with no
// bytes.
struct ReceivedPart {
    std::string name, filename, contentType, content;
};

// Reads a multipart body part by part, in the order the parts arrived.
std::vector<ReceivedPart> readParts(const httplib::ContentReader& reader) {
    std::vector<ReceivedPart> parts;
    // The first callback opens a new part for each header. The second appends to the newest part,
    // so content split over several chunks is joined. Returning true from both keeps the reader
    // going to the end.
    reader(
        [&](const httplib::MultipartFormData& header) {
            parts.push_back({header.name, header.filename, header.content_type, ""});
            return true;
        },
        [&](const char* data, size_t length) {
            parts.back().content.append(data, length);
            return true;
        });
    return parts;
}

TEST_F(HttpClientTest, MultipartSendsFieldsByKeyThenFilesUnchanged) {
    std::vector<ReceivedPart> parts;
    std::string contentType;
    server.server().Post("/index.php", [&](const httplib::Request& request, httplib::Response& response,
                                           const httplib::ContentReader& reader) {
        contentType = request.get_header_value("Content-Type");
        parts = readParts(reader);
        response.set_content("{}", "application/json");
    });
    server.start();

    // The bytes include a NUL, a CRLF and "--", which looks like the start of a boundary. Getting
    // them back unchanged shows the file is sent raw.
    Bytes photo = {0xFF, 0xD8, 0x00, '\r', '\n', '-', '-', 0x7F, 0xFF, 0xD9};
    auto fields = Value::dictionary({{"type", "2"}, {"action", "submit"}, {"oid", 17}, {"c", "order.orderCommentlist"},
                                     {"text", "好评 a&b"}});
    HttpResponse response =
        sendAndWait(HttpRequest::multipartPost(server.url("/index.php"), fields, {{"images", "photo.jpg", "image/png", photo}}));

    ASSERT_TRUE(response.ok()) << response.error;
    // rfind with position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(contentType.rfind("multipart/form-data; boundary=", 0), 0u) << contentType;
    ASSERT_EQ(parts.size(), 6u);
    std::vector<std::pair<std::string, std::string>> textFields;
    // The first five parts are the text fields, in key order and without a filename. The integer
    // 17 arrives as the text "17".
    for (std::size_t i = 0; i < 5; ++i) {
        textFields.emplace_back(parts[i].name, parts[i].content);
        EXPECT_TRUE(parts[i].filename.empty());
    }
    EXPECT_EQ(textFields, (std::vector<std::pair<std::string, std::string>>{
                              {"action", "submit"}, {"c", "order.orderCommentlist"}, {"oid", "17"}, {"text", "好评 a&b"}, {"type", "2"}}));
    EXPECT_EQ(parts[5].name, "images");
    // The filename and content type come back exactly as given. The client does not derive the
    // type from the ".jpg" name.
    EXPECT_EQ(parts[5].filename, "photo.jpg");
    EXPECT_EQ(parts[5].contentType, "image/png");
    EXPECT_EQ(parts[5].content, std::string(photo.begin(), photo.end()));
}

TEST_F(HttpClientTest, RawPostSendsTheBodyWithItsType) {
    std::string body, type;
    server.server().Post("/pay/unifiedorder", [&](const httplib::Request& request, httplib::Response& response) {
        body = request.body;
        type = request.get_header_value("Content-Type");
        response.set_content("<xml><return_code><![CDATA[SUCCESS]]></return_code></xml>", "text/xml");
    });
    server.start();

    // The body holds newlines and UTF-8 text; the server must see it byte for byte with the given
    // type.
    std::string xml = "<xml>\n<body>Kelvora支付</body>\n<total_fee>53</total_fee>\n<sign>ABC</sign>\n</xml>";
    HttpResponse response;
    bool called = false;
    client.postRaw(server.url("/pay/unifiedorder"), xml, "text/xml", [&](const HttpResponse& r) {
        response = r;
        called = true;
    });
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return called; }, 60));
    EXPECT_TRUE(response.ok()) << response.error;
    EXPECT_EQ(body, xml);
    EXPECT_EQ(type, "text/xml");
    EXPECT_EQ(response.text(), "<xml><return_code><![CDATA[SUCCESS]]></return_code></xml>");
}

TEST_F(HttpClientTest, BatchReportsProgressAfterEachUploadAndCompletesOnce) {
    server.server().Post("/index.php", [&](const httplib::Request&, httplib::Response& response,
                                           const httplib::ContentReader& reader) {
        auto parts = readParts(reader);
        // The file part is sent after the fields, so the last part holds the upload's bytes.
        std::string photo = parts.empty() ? "" : parts.back().content;
        if (photo == "second") {
            response.status = 500;  // a failed upload still counts as finished
            return;
        }
        response.set_content("got " + photo, "text/plain");
    });
    server.start();

    std::vector<HttpRequest> uploads;
    for (std::string photo : {"first", "second", "third"}) {
        uploads.push_back(HttpRequest::multipartPost(server.url("/index.php"), Value::dictionary({{"type", "2"}}),
                                                     {{"images", "photo.jpg", "image/png", Bytes(photo.begin(), photo.end())}}));
    }
    std::vector<std::pair<std::size_t, std::size_t>> progress;
    std::vector<HttpResponse> responses;
    int completions = 0;
    // uploadBatch calls progress with (done, total) after each upload and the completion once with
    // every response.
    client.uploadBatch(
        std::move(uploads),
        [&](std::size_t done, std::size_t total) {
            EXPECT_EQ(std::this_thread::get_id(), testThread);
            progress.emplace_back(done, total);
        },
        [&](const std::vector<HttpResponse>& all) {
            EXPECT_EQ(std::this_thread::get_id(), testThread);
            responses = all;
            ++completions;
        });
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return completions > 0; }, 60));
    // Waiting for an idle loop gives a second completion or a late progress call time to show up
    // before the counts are checked.
    ASSERT_TRUE(RunLoop::main().runUntil([] { return RunLoop::main().isIdle(); }, 60));  // nothing more to come

    EXPECT_EQ(completions, 1);
    // The 500 for "second" still advances the count, so done goes 1, 2, 3 against a total of 3.
    EXPECT_EQ(progress, (std::vector<std::pair<std::size_t, std::size_t>>{{1, 3}, {2, 3}, {3, 3}}));
    ASSERT_EQ(responses.size(), 3u);
    EXPECT_EQ(responses[0].text(), "got first");
    // Responses keep request order; the failed upload sits at index 1 with an HTTP status failure.
    EXPECT_EQ(responses[1].failure, HttpFailure::HttpStatus);
    EXPECT_EQ(responses[2].text(), "got third");
}

TEST_F(HttpClientTest, EmptyBatchCompletesOnTheMainLoopWithoutProgress) {
    int progressCalls = 0, completions = 0;
    client.uploadBatch({}, [&](std::size_t, std::size_t) { ++progressCalls; },
                       [&](const std::vector<HttpResponse>& all) {
                           EXPECT_TRUE(all.empty());
                           ++completions;
                       });
    // The completion is posted to the main loop even with nothing to upload, so a caller never
    // sees it run inside its own call. drain runs it.
    EXPECT_EQ(completions, 0);  // posted, not called from inside uploadBatch
    RunLoop::main().drain();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(progressCalls, 0);
}

TEST_F(HttpClientTest, TransportFailuresCarryTheirKindAndMessage) {
    server.server().Get("/slow", [](const httplib::Request&, httplib::Response& response) {
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        response.set_content("late", "text/plain");
    });
    server.server().Get("/broken", [](const httplib::Request&, httplib::Response& response) {
        response.status = 500;
        response.set_content("{\"errmsg\":\"db down\"}", "application/json");
    });
    server.start();

    // Nothing answered, so received() is false and the failure is a connection failure, not an
    // HTTP status.
    HttpResponse refused = sendAndWait(HttpRequest::get(LoopbackServer::deadAddress("/index.php")));
    EXPECT_EQ(refused.failure, HttpFailure::ConnectionFailed);
    EXPECT_FALSE(refused.received());
    EXPECT_NE(refused.error.find("Could not connect"), std::string::npos) << refused.error;

    HttpRequest slow = HttpRequest::get(server.url("/slow"));
    // 0.2 is well below the handler's 800 ms sleep, so the request's own timeout must fire first.
    slow.timeoutSeconds = 0.2;
    HttpResponse timedOut = sendAndWait(slow);
    EXPECT_EQ(timedOut.failure, HttpFailure::TimedOut);
    EXPECT_NE(timedOut.error.find("timed out"), std::string::npos) << timedOut.error;

    // A 500 is a failure but still a received answer: status, body and an error naming 500 are all
    // kept.
    HttpResponse serverError = sendAndWait(HttpRequest::get(server.url("/broken")));
    EXPECT_FALSE(serverError.ok());
    EXPECT_EQ(serverError.failure, HttpFailure::HttpStatus);
    EXPECT_EQ(serverError.status, 500);
    EXPECT_TRUE(serverError.received());
    EXPECT_NE(serverError.error.find("500"), std::string::npos) << serverError.error;
    EXPECT_EQ(serverError.text(), "{\"errmsg\":\"db down\"}");

    client.setDefaultTimeout(0.2);  // the client's default applies when the request sets none
    EXPECT_EQ(sendAndWait(HttpRequest::get(server.url("/slow"))).failure, HttpFailure::TimedOut);
}

// A request that went out and lost its answer (the connection closed or reset after the server
// read it, or the answer cut short) is told apart from one that never connected: the server may
// have acted on it. And it went out once: libcurl sends a request again by itself when the
// kept-alive connection it reused dies before an answer, so a change with such connections
// waiting would reach the server again: a POST, and a GET that changes data (a shop action).
TEST_F(HttpClientTest, AChangeWhoseAnswerIsLostWentOutOnceAndSaysSo) {
    std::atomic<int> changes{0};
    server.server().Get("/warm", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("ok", "text/plain");
    });
    // One handler serves both methods and counts every time the change really ran on the server.
    auto change = [&](const httplib::Request&, httplib::Response& response) {
        ++changes;
        response.set_content("paid: a whole answer of some length", "text/plain");
    };
    server.server().Post("/pay", change);
    server.server().Get("/pay", change);
    server.start();

    struct Case {
        const char* what;
        const char* method;
        AnswerDroppingProxy::Drop how;
    };
    // Each drop happens after the proxy has forwarded the request, so the server has acted on it
    // each time.
    const Case cases[] = {
        {"POST closed without a byte", "POST", AnswerDroppingProxy::Drop::Close},
        {"POST reset", "POST", AnswerDroppingProxy::Drop::Reset},
        {"POST cut short", "POST", AnswerDroppingProxy::Drop::Cut},
        {"changing GET closed without a byte", "GET", AnswerDroppingProxy::Drop::Close},
        {"changing GET cut short", "GET", AnswerDroppingProxy::Drop::Cut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh proxy per case starts its arrival count at zero and leaves no connections from
        // earlier cases.
        AnswerDroppingProxy proxy(server.url("/"));
        proxy.drop("/pay", c.how);
        // Earlier requests leave kept-alive connections to the proxy in the client's pool.
        int warmed = 0;
        // All four warm-up requests are issued before the loop turns, so they are in flight
        // together and can leave several pooled connections behind.
        for (int i = 0; i < 4; ++i) client.get(proxy.url("/warm"), Value(), [&](const HttpResponse&) { ++warmed; });
        ASSERT_TRUE(RunLoop::main().runUntil([&] { return warmed == 4; }, 60));
        // changes counts across all cases, so only the increase from this case is compared.
        int before = changes;

        HttpRequest request = HttpRequest::rawPost(proxy.url("/pay"), "out_trade_no=7", "text/plain");
        // For the GET cases the request is replaced by a GET marked as changing data. The client
        // must then treat it like the POST when its answer is lost.
        if (std::string(c.method) == "GET") {
            request = HttpRequest::get(proxy.url("/pay"), Value::dictionary({{"c", "cart.add"}}));
            request.changesData = true;
        }
        HttpResponse lost = sendAndWait(request);

        EXPECT_EQ(lost.failure, HttpFailure::AnswerLost) << lost.error;
        EXPECT_NE(lost.error.find("lost after the request was sent"), std::string::npos) << lost.error;
        // An arrival count of exactly one at the proxy shows the client did not resend on a fresh
        // connection.
        EXPECT_EQ(proxy.received(c.method, "/pay"), 1) << "the change went out once";
        EXPECT_EQ(changes - before, 1);
    }
}

// A connection reset while a large body is still on its way: the server may have read the head
// and acted on it, so this too is a lost answer, never a connection that was not made.
TEST_F(HttpClientTest, AResetWhileTheBodyIsSentIsALostAnswer) {
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    // The port is left zero by the value-initialisation, so bind lets the system pick a free one.
    // getsockname then reads the port back.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), size), 0);
    ASSERT_EQ(listen(listener, 4), 0);
    ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size), 0);
    // Reads the request's head, ends its own side (so the client reads nothing more and only
    // sends), takes another megabyte of the body, then resets the connection.
    std::thread resetter([listener] {
        // If accept fails the thread just returns; the client's request then fails on its own.
        int connection = accept(listener, nullptr, nullptr);
        if (connection < 0) return;
        timeval patience{10, 0};  // a client that stopped sending does not hold the test
        setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
        std::string head;
        char chunk[65536];
        // The head ends at the first blank line; a read of zero or less ends the loop early.
        while (head.find("\r\n\r\n") == std::string::npos) {
            ssize_t got = recv(connection, chunk, sizeof chunk, 0);
            if (got <= 0) break;
            head.append(chunk, static_cast<std::size_t>(got));
        }
        // Sending FIN on our side only: the client sees end-of-stream for the answer but may keep
        // writing the body.
        shutdown(connection, SHUT_WR);
        // 1u << 20 is 1 MiB, a small share of the 64 MiB body, so the client is still sending when
        // the reset comes.
        for (std::size_t body = 0; body < (1u << 20);) {
            ssize_t got = recv(connection, chunk, sizeof chunk, 0);
            if (got <= 0) break;
            body += static_cast<std::size_t>(got);
        }
        // SO_LINGER set on with a zero wait makes close send a reset instead of an orderly FIN.
        linger abort{1, 0};
        setsockopt(connection, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
        close(connection);
    });
    std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/upload";
    // 64u << 20 is 64 MiB of 'x'.
    HttpResponse lost = sendAndWait(HttpRequest::rawPost(url, std::string(64u << 20, 'x'), "application/octet-stream"));
    // Joined only after the response is in, so the thread has finished with the connection before
    // the listener closes.
    resetter.join();
    close(listener);
    EXPECT_EQ(lost.failure, HttpFailure::AnswerLost) << lost.error;
    // No status line ever came back, so nothing counts as received.
    EXPECT_FALSE(lost.received());
}

// A read follows a redirect; a change never does: following a 307 or 308 sends the body again, a
// 302 sends a changing GET again.
TEST_F(HttpClientTest, OnlyAReadFollowsARedirect) {
    std::atomic<int> arrived{0};
    for (const char* path : {"/307", "/308", "/302"}) {
        // path + 1 skips the slash, so "/307" yields 307.
        int status = std::stoi(std::string(path + 1));
        server.server().Get(path, [status](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("/target", status);
        });
        server.server().Post(path, [status](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("/target", status);
        });
    }
    auto target = [&](const httplib::Request&, httplib::Response& response) {
        ++arrived;
        response.set_content("moved here", "text/plain");
    };
    server.server().Get("/target", target);
    server.server().Post("/target", target);
    server.start();

    // A plain GET to the 302 is followed, reaches /target once and returns its body.
    HttpResponse read = sendAndWait(HttpRequest::get(server.url("/302")));
    EXPECT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.text(), "moved here");
    EXPECT_EQ(arrived, 1);

    for (const char* path : {"/307", "/308", "/302"}) {
        SCOPED_TRACE(path);
        // Each POST and each changing GET comes back as an HTTP status failure carrying the
        // redirect status itself, instead of being followed.
        HttpResponse posted = sendAndWait(HttpRequest::rawPost(server.url(path), "out_trade_no=7", "text/plain"));
        HttpRequest change = HttpRequest::get(server.url(path), Value::dictionary({{"c", "order.ordersub"}}));
        change.changesData = true;
        HttpResponse changed = sendAndWait(change);
        for (const HttpResponse* response : {&posted, &changed}) {
            EXPECT_EQ(response->failure, HttpFailure::HttpStatus) << response->error;
            EXPECT_EQ(response->status, std::stoi(std::string(path + 1)));
        }
    }
    // Still one: only the plain read above reached /target.
    EXPECT_EQ(arrived, 1) << "no change reached the address it was sent on to";
}

TEST_F(HttpClientTest, ResponsesOverTheSizeCapFail) {
    // 4000 bytes, sent whole with a length in /sized and as four unsized 1000-byte chunks in
    // /chunked.
    const std::string big(4000, 'x');
    server.server().Get("/sized", [&](const httplib::Request&, httplib::Response& response) {
        response.set_content(big, "text/plain");
    });
    server.server().Get("/chunked", [&](const httplib::Request&, httplib::Response& response) {
        response.set_chunked_content_provider("text/plain", [&](size_t, httplib::DataSink& sink) {
            for (int i = 0; i < 4; ++i) sink.write(big.data(), 1000);
            sink.done();
            return true;
        });
    });
    server.start();

    // A limit equal to the size passes, so the cap allows up to and including its value.
    client.setMaxResponseBytes(4000);
    EXPECT_TRUE(sendAndWait(HttpRequest::get(server.url("/sized"))).ok());
    EXPECT_TRUE(sendAndWait(HttpRequest::get(server.url("/chunked"))).ok());

    // One byte under: both forms now fail, whether the size was announced or only counted as it
    // streamed. The body is dropped and the error names the limit.
    client.setMaxResponseBytes(3999);
    for (const char* path : {"/sized", "/chunked"}) {
        HttpResponse response = sendAndWait(HttpRequest::get(server.url(path)));
        EXPECT_EQ(response.failure, HttpFailure::TooLarge) << path << ": " << response.error;
        EXPECT_TRUE(response.body.empty()) << path;
        EXPECT_NE(response.error.find("3999"), std::string::npos) << response.error;
    }
}

TEST_F(HttpClientTest, CancelledRequestNeverCallsBack) {
    std::atomic<bool> arrived{false};
    server.server().Get("/slow", [&](const httplib::Request&, httplib::Response& response) {
        arrived = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        response.set_content("late", "text/plain");
    });
    server.server().Get("/fast", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("ok", "text/plain");
    });
    server.start();

    bool cancelledCalled = false, otherCalled = false;
    HttpTask task = client.get(server.url("/slow"), Value(), [&](const HttpResponse&) { cancelledCalled = true; });
    while (!arrived) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // arrived was polled above until the handler started, so the cancel hits a request already at
    // the server, not one still waiting to go out.
    task.cancel();
    EXPECT_TRUE(task.isCancelled());
    // A second request gives the loop something to finish, showing it still runs after a cancel.
    client.get(server.url("/fast"), Value(), [&](const HttpResponse&) { otherCalled = true; });
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return otherCalled; }, 60));
    // An idle loop means the slow reply, 300 ms later, had its chance to be delivered.
    ASSERT_TRUE(RunLoop::main().runUntil([] { return RunLoop::main().isIdle(); }, 60));  // the slow reply is gone
    EXPECT_FALSE(cancelledCalled);
}

TEST_F(HttpClientTest, BlockingGetAnswersOnTheCallingThread) {
    server.server().Get("/page", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("<html></html>", "text/html");
    });
    server.start();

    // getBlocking returns its response directly instead of through the main loop.
    HttpResponse page = client.getBlocking(server.url("/page"), 5);
    EXPECT_TRUE(page.ok()) << page.error;
    EXPECT_EQ(page.text(), "<html></html>");

    // The server has no handler for /nothing, so it answers 404.
    HttpResponse missing = client.getBlocking(server.url("/nothing"), 5);
    EXPECT_TRUE(missing.received());  // the network answered, with a 404
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.failure, HttpFailure::HttpStatus);

    HttpResponse dead = client.getBlocking(LoopbackServer::deadAddress(), 5);
    EXPECT_FALSE(dead.received());
    EXPECT_EQ(dead.failure, HttpFailure::ConnectionFailed);
}

TEST_F(HttpClientTest, OnlyWebSchemesAreFetched) {
    // A file address, an ftp address and text that is no address at all each give an error and an
    // empty body, with nothing fetched.
    for (const char* address : {"file:///etc/passwd", "ftp://127.0.0.1/", "not an address"}) {
        HttpResponse response = client.getBlocking(address, 2);
        EXPECT_FALSE(response.ok()) << address;
        EXPECT_TRUE(response.body.empty()) << address;
        EXPECT_FALSE(response.error.empty()) << address;
    }
}

TEST_F(HttpClientTest, HttpsVerifiesTheServerCertificate) {
    // The process id in the folder name keeps runs side by side from sharing certificate files.
    auto folder = std::filesystem::temp_directory_path() / ("kit-net-tls-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    auto certificate = testing::SelfSignedCertificate::create(folder.string());
    LoopbackServer secure(certificate.certificateFile, certificate.keyFile);
    secure.server().Get("/index.php", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("secret", "text/plain");
    });
    secure.start();

    // The self-signed certificate is not trusted yet, so the handshake fails as a connection
    // failure with no body.
    HttpResponse untrusted = sendAndWait(HttpRequest::get(secure.url("/index.php")));
    EXPECT_EQ(untrusted.failure, HttpFailure::ConnectionFailed) << untrusted.error;
    EXPECT_TRUE(untrusted.body.empty());

    // Trusting the certificate file itself as the authority lets the same request through.
    client.setCertificateAuthorityFile(certificate.certificateFile);
    HttpResponse trusted = sendAndWait(HttpRequest::get(secure.url("/index.php")));
    EXPECT_TRUE(trusted.ok()) << trusted.error;
    EXPECT_EQ(trusted.text(), "secret");
    secure.stop();
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace kit
