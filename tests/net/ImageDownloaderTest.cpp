/*
 * Tests the image downloader against a loopback server. A load sets a placeholder on a view at
 * once and fetches the picture through the HTTP client. The result is kept in a memory cache and
 * in a disk file under the current home, and the completion runs on the test thread. Every handler
 * counts hits, so a test can tell a network fetch from an answer out of memory or disk. The memory
 * cache's least-recently-used eviction is tested separately.
 */
#include "kit/net/ImageDownloader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "kit/foundation/Digest.h"
#include "kit/foundation/Paths.h"
#include "kit/foundation/RunLoop.h"
#include "kit/net/HttpClient.h"
#include "kit/net/ImageMemoryCache.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Make.h"
#include "tests/net/LoopbackServer.h"

namespace kit {
namespace {

using testing::LoopbackServer;

// Encodes a solid square as PNG bytes: used as the server's body and to check the size of the disk
// file.
std::string png(const Color& color, int side = 4) {
    Bytes bytes = Image::withColor(color, Size{double(side), double(side)}).pngData();
    return std::string(bytes.begin(), bytes.end());
}

class ImageDownloaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        RunLoop::main().reset();
        // The folder is cleared before it becomes home, so no file left by an earlier run with the
        // same pid can answer from disk.
        home = std::filesystem::temp_directory_path() / ("kit-net-images-" + std::to_string(::getpid()));
        std::filesystem::remove_all(home);
        Paths::setHome(home.string());
        server.server().Get("/red.png", [this](const httplib::Request&, httplib::Response& response) {
            // Handlers run on server threads, which is why hits is atomic.
            ++hits;
            response.set_content(png(Color(1, 0, 0, 1)), "image/png");
        });
        server.server().Get("/blue.png", [this](const httplib::Request&, httplib::Response& response) {
            ++hits;
            response.set_content(png(Color(0, 0, 1, 1)), "image/png");
        });
        server.server().Get("/slow-red.png", [this](const httplib::Request&, httplib::Response& response) {
            ++hits;
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            response.set_content(png(Color(1, 0, 0, 1)), "image/png");
        });
        server.server().Get("/text", [this](const httplib::Request&, httplib::Response& response) {
            ++hits;
            response.set_content("not a picture", "text/plain");
        });
        server.start();
    }
    void TearDown() override {
        RunLoop::main().reset();
        // Clearing home after the test leaves no shared code writing into the removed folder.
        Paths::setHome("");
        std::filesystem::remove_all(home);
    }

    // Loads into the view and turns the main loop until the completion has run.
    std::string loadInto(ImageDownloader& downloader, const std::shared_ptr<ImageView>& view, const std::string& url,
                         const Image& placeholder = {}) {
        bool done = false;
        std::string error;
        downloader.setImageWithURL(view, url, placeholder, [&](const Image&, const std::string& e) {
            EXPECT_EQ(std::this_thread::get_id(), testThread);
            error = e;
            done = true;
        });
        EXPECT_TRUE(RunLoop::main().runUntil([&] { return done; }, 60));
        return error;
    }

    static bool isColor(const Image& image, const Color& color) {
        // Reading the pixel at (1, 1) lies inside every square these tests build.
        return !image.isNull() && image.colorAt(1, 1) == color;
    }

    std::thread::id testThread = std::this_thread::get_id();
    std::filesystem::path home;
    std::atomic<int> hits{0};
    LoopbackServer server;
    HttpClient client;
};

TEST_F(ImageDownloaderTest, LoadsOnceThenAnswersFromMemoryAndDisk) {
    const Color red(1, 0, 0, 1), grey(0.5, 0.5, 0.5, 1);
    const std::string url = server.url("/red.png");
    Image placeholder = Image::withColor(grey, Size{4, 4});
    auto view = make<ImageView>();

    {
        ImageDownloader downloader(client);
        // The cache folder follows Paths::caches(), so it moves with the home set in SetUp.
        EXPECT_EQ(downloader.cacheFolder(), Paths::caches() + "/images");
        bool done = false;
        downloader.setImageWithURL(view, url, placeholder, [&](const Image&, const std::string&) { done = true; });
        // The placeholder is shown before any network work.
        EXPECT_TRUE(view->image().sameAs(placeholder));  // placeholder at once
        ASSERT_TRUE(RunLoop::main().runUntil([&] { return done; }, 60));
        EXPECT_TRUE(isColor(view->image(), red));
        EXPECT_EQ(hits, 1);

        // The disk file is named by the SHA-1 of the full address and holds the fetched bytes.
        std::string file = Paths::caches() + "/images/" + Digest::sha1Hex(url);
        EXPECT_EQ(downloader.cacheFileFor(url), file);
        ASSERT_TRUE(std::filesystem::exists(file));
        EXPECT_EQ(std::filesystem::file_size(file), png(red).size());
        // Others get no read permission on the cached file.
        EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::others_read,
                  std::filesystem::perms::none);

        // A memory hit sets the picture before setImageWithURL returns.
        auto other = make<ImageView>();
        downloader.setImageWithURL(other, url, placeholder);
        // A memory hit fills the view before setImageWithURL returns, and the hit count stays at
        // one.
        EXPECT_TRUE(isColor(other->image(), red));
        EXPECT_EQ(hits, 1);
    }

    // A new downloader (empty memory) finds the picture on disk.
    ImageDownloader fresh(client);
    auto third = make<ImageView>();
    EXPECT_EQ(loadInto(fresh, third, url, placeholder), "");
    EXPECT_TRUE(isColor(third->image(), red));
    // Still one hit: the fresh downloader answered from the disk file.
    EXPECT_EQ(hits, 1);
}

// The process-wide downloader outlives each test's home: it writes into the home of the moment.
TEST_F(ImageDownloaderTest, TheSharedDownloaderWritesIntoTheCurrentHomeOnly) {
    ImageDownloader& shared = ImageDownloader::shared();
    const std::string url = server.url("/red.png");
    // The path is relative to home, so the same name can be looked for under both homes.
    const std::string file = "Library/Caches/images/" + Digest::sha1Hex(url);
    auto view = make<ImageView>();
    EXPECT_EQ(loadInto(shared, view, url), "");
    EXPECT_TRUE(std::filesystem::exists(home / file));

    std::filesystem::remove_all(home / "Library");  // that home is gone; the next one begins
    Paths::setHome((home / "next").string());
    // Emptying memory forces the second load back to disk and then the network, so it must write a
    // file under the new home.
    shared.clearMemory();
    EXPECT_EQ(loadInto(shared, view, url), "");
    EXPECT_TRUE(std::filesystem::exists(home / "next" / file));
    EXPECT_FALSE(std::filesystem::exists(home / "Library"));
    // Emptied again so the shared downloader carries no picture into later tests.
    shared.clearMemory();
}

TEST_F(ImageDownloaderTest, NewerLoadIntoTheSameViewReplacesTheOlder) {
    ImageDownloader downloader(client);
    auto view = make<ImageView>();
    bool olderCalled = false;
    // The slow picture takes 300 ms, so the blue load starts after it and finishes first.
    downloader.setImageWithURL(view, server.url("/slow-red.png"), {}, [&](const Image&, const std::string&) {
        olderCalled = true;
    });
    EXPECT_EQ(loadInto(downloader, view, server.url("/blue.png")), "");
    EXPECT_TRUE(isColor(view->image(), Color(0, 0, 1, 1)));

    // The slow picture still arrives (and is cached) but never reaches the view.
    ASSERT_TRUE(RunLoop::main().runUntil(
        [&] { return !downloader.memoryCache().get(server.url("/slow-red.png")).isNull(); }, 60));
    // Once the slow picture is in memory, draining runs anything still queued for the view.
    RunLoop::main().drain();
    EXPECT_FALSE(olderCalled);
    EXPECT_TRUE(isColor(view->image(), Color(0, 0, 1, 1)));
}

TEST_F(ImageDownloaderTest, LoadsOfOneAddressShareOneFetch) {
    ImageDownloader downloader(client);
    int completions = 0;
    std::vector<std::shared_ptr<ImageView>> views;
    // All three loads are made before the loop turns, so they are waiting on the same address
    // together.
    for (int i = 0; i < 3; ++i) {
        views.push_back(make<ImageView>());
        downloader.setImageWithURL(views.back(), server.url("/red.png"), {},
                                   [&](const Image&, const std::string&) { ++completions; });
    }
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return completions == 3; }, 60));
    // One hit for three views: the loads shared one fetch, yet each got its completion and its
    // picture.
    EXPECT_EQ(hits, 1);
    for (auto& view : views) EXPECT_TRUE(isColor(view->image(), Color(1, 0, 0, 1)));
}

TEST_F(ImageDownloaderTest, FailuresKeepThePlaceholderAndCacheNothing) {
    ImageDownloader downloader(client);
    Image placeholder = Image::withColor(Color(0.5, 0.5, 0.5, 1), Size{2, 2});
    // A body that is not an image, a 404 and an address nobody listens on all fail, leaving the
    // placeholder and no disk file.
    for (std::string url : {server.url("/text"), server.url("/missing.png"), LoopbackServer::deadAddress("/x.png")}) {
        auto view = make<ImageView>();
        std::string error = loadInto(downloader, view, url, placeholder);
        EXPECT_FALSE(error.empty()) << url;
        EXPECT_TRUE(view->image().sameAs(placeholder)) << url;
        EXPECT_FALSE(std::filesystem::exists(downloader.cacheFileFor(url))) << url;
    }
    auto view = make<ImageView>();
    EXPECT_FALSE(loadInto(downloader, view, "").empty());

    // A damaged disk file is fetched again and replaced.
    std::string url = server.url("/red.png");
    Paths::makeFolder(downloader.cacheFolder());
    { std::ofstream(downloader.cacheFileFor(url)) << "garbage"; }
    // The unreadable file is not taken as a hit. The picture is fetched again and the file
    // rewritten at the real PNG's size.
    EXPECT_EQ(loadInto(downloader, view, url), "");
    EXPECT_TRUE(isColor(view->image(), Color(1, 0, 0, 1)));
    EXPECT_EQ(std::filesystem::file_size(downloader.cacheFileFor(url)), png(Color(1, 0, 0, 1)).size());
}

TEST(ImageMemoryCacheTest, DropsTheLeastRecentlyUsedPastItsLimit) {
    Image small = Image::withColor(Color(1, 0, 0, 1), Size{4, 4});  // 64 bytes
    // The limit holds exactly three copies of the small picture.
    ImageMemoryCache cache(3 * ImageMemoryCache::costOf(small));
    cache.put("a", small);
    cache.put("b", small);
    cache.put("c", small);
    EXPECT_FALSE(cache.get("a").isNull());  // a is now the most recent
    // Putting "d" evicts "b", the oldest now that "a" has just been read.
    cache.put("d", small);
    EXPECT_TRUE(cache.get("b").isNull());
    EXPECT_FALSE(cache.get("a").isNull());
    EXPECT_EQ(cache.count(), 3u);
    EXPECT_EQ(cache.cost(), 3 * ImageMemoryCache::costOf(small));

    cache.put("huge", Image::withColor(Color(0, 0, 1, 1), Size{100, 100}));  // over the whole limit
    EXPECT_TRUE(cache.get("huge").isNull());
    EXPECT_EQ(cache.count(), 3u);
    // Shrinking the limit to one picture's cost evicts at once, down to one entry.
    cache.setLimit(ImageMemoryCache::costOf(small));
    EXPECT_EQ(cache.count(), 1u);
}

}  // namespace
}  // namespace kit
