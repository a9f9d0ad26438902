/*
 * Tests URLCache's memory accounting and eviction, then URLConnection's cache policies against a
 * loopback server. The server's /page handler counts hits and puts the count in its body, so each
 * text shows whether it came from the network or the cache. fetch sends an asynchronous request
 * and runs the main loop until the completion handler has run. The fixture resets the shared cache
 * and the main loop when it is built and when it is destroyed.
 */
#include "kit/net/URLConnection.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "kit/foundation/RunLoop.h"
#include "kit/net/URLCache.h"
#include "tests/net/LoopbackServer.h"

namespace kit {
namespace {

HttpResponse responseWithBody(std::size_t bytes) {
    HttpResponse response;
    response.status = 200;
    response.body.assign(bytes, 'x');
    return response;
}

TEST(URLCacheTest, KeepsSuccessesWithinItsCapacityOldestOutFirst) {
    URLCache cache;
    cache.setMemoryCapacity(1000);
    cache.storeCachedResponse("a", responseWithBody(400));
    cache.storeCachedResponse("b", responseWithBody(400));
    cache.storeCachedResponse("c", responseWithBody(400));  // "a" makes room
    EXPECT_FALSE(cache.cachedResponse("a").has_value());
    EXPECT_TRUE(cache.cachedResponse("b").has_value());
    // Each entry here costs one unit more than its body: 400 gives 401, so two give 802. Adding c
    // would reach 1203, over 1000, so the oldest entry, a, was dropped.
    EXPECT_EQ(cache.currentMemoryUsage(), 802u);

    cache.storeCachedResponse("huge", responseWithBody(2000));  // never fits
    EXPECT_FALSE(cache.cachedResponse("huge").has_value());
    HttpResponse failed = responseWithBody(10);
    failed.failure = HttpFailure::HttpStatus;
    cache.storeCachedResponse("failed", failed);
    EXPECT_FALSE(cache.cachedResponse("failed").has_value());

    // Usage is now c's 401 plus b's 11; the earlier 401 for b is no longer counted.
    cache.storeCachedResponse("b", responseWithBody(10));  // replaces, and counts once
    EXPECT_EQ(cache.cachedResponse("b")->body.size(), 10u);
    EXPECT_EQ(cache.currentMemoryUsage(), 401u + 11u);
    // b, stored after c, is the newest entry; dropping c leaves 11, which fits in 100.
    cache.setMemoryCapacity(100);  // shrinking drops the oldest until the rest fit
    EXPECT_FALSE(cache.cachedResponse("c").has_value());
    EXPECT_TRUE(cache.cachedResponse("b").has_value());
}

class URLConnectionTest : public ::testing::Test {
protected:
    URLConnectionTest() {
        RunLoop::main().reset();
        URLCache::shared().reset();
        server.server().Get("/page", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.set_content("<p>page " + std::to_string(hits.load()) + "</p>", "text/html");
        });
        server.start();
    }
    ~URLConnectionTest() override {
        URLCache::shared().reset();
        RunLoop::main().reset();
    }

    HttpResponse fetch(URLRequestCachePolicy policy, const std::string& path = "/page") {
        HttpResponse result;
        bool called = false;
        URLConnection::sendAsynchronousRequest({server.url(path), policy, 10}, [&](const HttpResponse& response) {
            result = response;
            called = true;
        });
        EXPECT_FALSE(called);  // never before the call returns
        EXPECT_TRUE(RunLoop::main().runUntil([&] { return called; }, 60));
        return result;
    }

    std::atomic<int> hits{0};
    testing::LoopbackServer server;
};

// Trace of hits: DontLoad on an empty cache fails without a request. UseProtocol loads page 1 and
// stores it, and ElseLoad serves it. Reload loads page 2 without storing it, as the later DontLoad
// fetch shows. UseProtocol then loads page 3 and replaces the stored copy.
TEST_F(URLConnectionTest, CachePoliciesDecideBetweenTheNetworkAndTheStoredResponse) {
    EXPECT_EQ(fetch(URLRequestCachePolicy::ReturnCacheDataDontLoad).ok(), false);  // nothing stored yet
    EXPECT_EQ(hits, 0);
    EXPECT_EQ(fetch(URLRequestCachePolicy::UseProtocolCachePolicy).text(), "<p>page 1</p>");
    EXPECT_EQ(fetch(URLRequestCachePolicy::ReturnCacheDataElseLoad).text(), "<p>page 1</p>");
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(fetch(URLRequestCachePolicy::ReloadIgnoringCacheData).text(), "<p>page 2</p>");
    EXPECT_EQ(fetch(URLRequestCachePolicy::ReturnCacheDataDontLoad).text(), "<p>page 1</p>");  // not overwritten
    EXPECT_EQ(fetch(URLRequestCachePolicy::UseProtocolCachePolicy).text(), "<p>page 3</p>");
    EXPECT_EQ(fetch(URLRequestCachePolicy::ReturnCacheDataElseLoad).text(), "<p>page 3</p>");

    HttpResponse missing = fetch(URLRequestCachePolicy::UseProtocolCachePolicy, "/missing");
    EXPECT_FALSE(missing.ok());
    EXPECT_FALSE(URLCache::shared().cachedResponse(server.url("/missing")).has_value());
}

}  // namespace
}  // namespace kit
