// Answers kept by request: given again only while the data stays as it was, both in the cache
// itself and on the server's cached read actions (the goods page, the feed, the banners).

#include "shopserver/ReplyCache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "shopserver/DatabasePool.h"
#include "shopserver/FavouriteStore.h"
#include "tests/foundation/TemporaryFolder.h"
#include "tests/shopserver/ShopServerFixture.h"

namespace {

// The cache reads the data's version through the lambda, so a test moves the data just by
// incrementing version; the second argument, 4, is the bound on kept answers that the capacity
// test below checks.
class ReplyCacheTest : public ::testing::Test {
protected:
    // Declared before cache so that it already exists when the cache's lambda first reads it. The
    // cache compares this value before and after a build (see the second test).
    std::atomic<std::uint64_t> version{0};
    // Counts how many times a build callback actually ran: an answer given from the cache leaves
    // it unchanged.
    int builds = 0;
    shop::ReplyCache cache{[this] { return version.load(); }, 4};

    // Builds {"status":200,...,"list":"<text>#<build number>"}, so a rebuilt answer differs.
    std::string ask(const std::string& request, const std::string& text = "page") {
        // Each build appends its own number, e.g. the first build gives "page#1" and a rebuild of
        // the same request gives "page#2", so equal bodies mean the cached answer was given.
        return cache.answer(request, [&] { return shop::Reply::success().list(text + "#" + std::to_string(++builds)); })
            .body();
    }
};

// Trace: "a" builds #1, "a" again is a hit, "b" builds #2 (builds = 2); after the version moves,
// "a" is rebuilt as #3.
TEST_F(ReplyCacheTest, AnAnswerIsGivenAgainUntilTheDataMoves) {
    std::string first = ask("a");
    EXPECT_EQ(ask("a"), first);
    EXPECT_NE(ask("b"), first) << "another request has its own answer";
    EXPECT_EQ(builds, 2);

    ++version;
    EXPECT_NE(ask("a"), first);
    EXPECT_EQ(builds, 3);
}

// The builder moves the version itself, so the version read after the build differs from the one
// read before it; the caller still gets the answer, but nothing is stored.
TEST_F(ReplyCacheTest, AnAnswerBuiltWhileTheDataMovedIsGivenButNotKept) {
    std::string during = cache.answer("a", [&] {
        ++builds;
        ++version;  // a write lands while the answer is being built
        return shop::Reply::success().list("maybe stale");
    }).body();
    EXPECT_NE(during.find("maybe stale"), std::string::npos);
    // The next ask for "a" runs a second build and gives "page#2", not the text built during the
    // move.
    EXPECT_EQ(ask("a").find("maybe stale"), std::string::npos);
    EXPECT_EQ(builds, 2);
}

// A 500 reply is handed back each time but never stored, so two identical calls run the builder
// twice.
TEST_F(ReplyCacheTest, FailuresOfTheExchangeAreNotKept) {
    auto failing = [&] {
        ++builds;
        return shop::Reply::httpError(500, "服务器内部错误");
    };
    EXPECT_EQ(cache.answer("a", failing).httpStatus(), 500);
    EXPECT_EQ(cache.answer("a", failing).httpStatus(), 500);
    EXPECT_EQ(builds, 2);
}

// Ten requests r0..r9 against room for four answers: builds is 10 after the loop, and r9, as the
// last stored, must still be present with "#10" in its body.
TEST_F(ReplyCacheTest, ManyRequestsStayWithinTheCapacityAndTheLatestAreKept) {
    for (int i = 0; i < 10; ++i) ask("r" + std::to_string(i));
    int before = builds;
    std::string latest = ask("r9");
    EXPECT_EQ(builds, before) << "the latest answer is still kept";
    EXPECT_NE(latest.find("#10"), std::string::npos);
    for (int i = 0; i < 10; ++i) ask("r" + std::to_string(i));
    // With at most four kept answers, at most four of the ten repeated requests can be hits, so at
    // least six must be rebuilt.
    EXPECT_GE(builds - before, 6) << "at most four answers were kept";
}

// An action's answers are keyed on what its handler read: other parameters make no new entry.
TEST_F(ReplyCacheTest, AnActionsAnswerIsKeptByTheParametersItRead) {
    auto ask = [&](const kit::Value& params, bool readsAll = false) {
        return cache.answer("act", params, [&](shop::ReplyCache::ReadNames& read) {
            // Only page and token make up the key, so junk never adds an entry.
            if (!readsAll) read = std::vector<std::string>{"page", "token"};
            return shop::Reply::success().list("#" + std::to_string(++builds));
        }).body();
    };
    auto params = [](const char* page, const char* junk) {
        return kit::Value::dictionary({{"page", page}, {"junk", junk}});
    };
    // Trace: (1,a) builds #1; (1,b) is a hit; (2,a) builds #2; page 1 with an empty token builds
    // #3, because a present-but-empty token keys apart from an absent one. That makes 3 builds.
    std::string first = ask(params("1", "a"));
    EXPECT_EQ(ask(params("1", "b")), first) << "a parameter the handler did not read";
    EXPECT_NE(ask(params("2", "a")), first);
    EXPECT_NE(ask(kit::Value::dictionary({{"page", "1"}, {"token", ""}})), first) << "an empty token is not a missing one";
    EXPECT_EQ(builds, 3);
    // readsAll leaves read untouched, so both identical calls build, taking builds from 3 to 5.
    ask(params("3", "a"), true);
    ask(params("3", "a"), true);
    EXPECT_EQ(builds, 5) << "a handler that may have read anything is not kept";
}

TEST(ReplyCacheBytesTest, KeptBytesStayWithinTheBoundAndALargeAnswerIsNotKept) {
    // The version never moves, so nothing goes stale and only the size limits act; 1024 entries is
    // never reached by 100 requests, so the 64 KiB byte bound is what evicts.
    shop::ReplyCache cache([] { return std::uint64_t{0}; }, 1024, 64 * 1024);
    int builds = 0;
    auto ask = [&](const std::string& request, std::size_t size) {
        return cache.answer(request, [&] {
            ++builds;
            return shop::Reply::success().list(std::string(size, 'x'));
        });
    };
    // A 9 KiB body is above 8 KiB, an eighth of 64 KiB, so it is built again on the second ask.
    ask("large", 9 * 1024);  // more than an eighth of the bound
    ask("large", 9 * 1024);
    EXPECT_EQ(builds, 2);
    // 100 answers of 4 KiB would be about 400 KiB in all, so the cache has to evict older entries
    // as it goes to keep keptBytes under 64 KiB after every insert.
    for (int i = 0; i < 100; ++i) {
        ask("r" + std::to_string(i), 4 * 1024);
        EXPECT_LE(cache.keptBytes(), 64u * 1024u);
    }
    int before = builds;
    // r99 was stored last, so eviction by age has not reached it yet.
    ask("r99", 4 * 1024);
    EXPECT_EQ(builds, before) << "the latest answer is kept";
}

// The pool's change count: what the server's cache compares.
TEST(DatabaseChangeCountTest, WritesMoveItReadsAndUnseenWritesDoNot) {
    testing_support::TemporaryFolder home;
    shop::DatabasePool pool(home / "shop.sqlite");
    shop::Database& db = pool.connection();
    db.exec("CREATE TABLE notes (text TEXT)");
    // Taken after the CREATE TABLE, so whatever the DDL did to the count does not affect the
    // comparisons below.
    std::uint64_t start = pool.changes();

    // Reads, and writes made through runUnseen, must both leave the count where it was.
    db.query("SELECT * FROM notes");
    db.queryOne("SELECT COUNT(*) AS n FROM notes");
    EXPECT_EQ(pool.changes(), start);
    db.runUnseen("INSERT INTO notes (text) VALUES (?)", {"fresh"});
    EXPECT_EQ(pool.changes(), start);

    db.run("INSERT INTO notes (text) VALUES (?)", {"one"});
    EXPECT_GT(pool.changes(), start);
    std::uint64_t afterRun = pool.changes();
    db.transaction([&] { db.run("UPDATE notes SET text = ?", {"two"}); });
    EXPECT_GT(pool.changes(), afterRun);
    std::uint64_t afterCommit = pool.changes();
    // The transaction rethrows the error after rolling back, and the count still rises. Counting a
    // write that was undone costs at most a needless rebuild, while missing a committed one would
    // serve old data.
    EXPECT_THROW(db.transaction([&] {
        db.run("DELETE FROM notes");
        throw std::runtime_error("given up");
    }),
                 std::runtime_error);
    EXPECT_GT(pool.changes(), afterCommit) << "a rolled-back write counts too: safe, never stale";
}

// Runs against a whole server from ShopServerFixture; get sends the parameters to /index.php and
// returns the parsed reply.
class CachedActionsTest : public shoptest::ShopServerFixture {};

// The same request text before and after a change must see the change.
TEST_F(CachedActionsTest, TheGoodsPageAndTheFeedFollowAFavouriteOfTheSameToken) {
    long long user = server->createUser("13900001111", "pw");
    std::string token = server->loginToken(user);
    // Every call sends exactly the same request text, so only a rise in the change count can make
    // the server build the answer again.
    auto detail = [&] {
        return get({{"c", "goods.getGoodDetail"}, {"goodsid", "1"}, {"token", token}}).json["list"]["fav_goods"].stringValue();
    };
    auto firstFeedEntry = [&] { return get({{"c", "home.getArtVideo"}, {"page", "1"}, {"token", token}}).json["list"][0]; };

    EXPECT_EQ(detail(), "0");
    // The second, identical call is the one that can be answered from the cache.
    EXPECT_EQ(detail(), "0");
    kit::Value entry = firstFeedEntry();
    ASSERT_FALSE(entry.isAbsent());
    EXPECT_EQ(entry["fav"].stringValue(), "0");

    shoptest::Answer added = get({{"c", "favorite.favAddOrRemove"}, {"type", "1"}, {"am", "1"}, {"id", "1"}, {"token", token}});
    ASSERT_EQ(added.json["status"].integerValue(), 200) << added.body;
    EXPECT_EQ(detail(), "1");
    // The feed entry's route type is mapped to a favourite kind and written straight through
    // FavouriteStore, not through an action, so the cached feed answer is ended only by the
    // database write itself.
    std::optional<int> kind = shop::FavouriteStore::kindOfRoute(entry["link"]["type"].stringValue());
    ASSERT_TRUE(kind) << kit::Json::encode(entry["link"]);
    shop::FavouriteStore(server->database(), server->catalogue()).add(user, *kind, entry["link"]["value"].stringValue());
    EXPECT_EQ(firstFeedEntry()["fav"].stringValue(), "1");
}

TEST_F(CachedActionsTest, ATokenBoundAfterItsFirstAnswerIsAnsweredAsItsUser) {
    // The token is made before it belongs to any user, so the first answer is built, and kept, for
    // nobody.
    std::string token = newToken();
    long long user = server->createUser("13900002222", "pw");
    // The favourite exists before the first ask, so "0" versus "1" depends only on whom the token
    // names.
    server->database().run("INSERT INTO favourites (user_id, kind, item_id) VALUES (?, 1, '1')", {user});
    auto detail = [&] {
        return get({{"c", "goods.getGoodDetail"}, {"goodsid", "1"}, {"token", token}}).json["list"]["fav_goods"].stringValue();
    };
    EXPECT_EQ(detail(), "0") << "nobody's token";
    server->bindToken(token, user);  // a login on this device
    // The same request text after bindToken must be rebuilt and answered for the bound user.
    EXPECT_EQ(detail(), "1");
}

// An answer built between a write and its commit saw the old data: the commit must end it.
TEST_F(CachedActionsTest, AnAnswerGivenWhileATransactionWasOpenEndsWithItsCommit) {
    long long user = server->createUser("13900003333", "pw");
    std::string token = server->loginToken(user);
    auto detail = [&] {
        return get({{"c", "goods.getGoodDetail"}, {"goodsid", "1"}, {"token", token}}).json["list"]["fav_goods"].stringValue();
    };
    shop::Database& db = server->database();
    // detail() runs while the transaction is still open, and the server answers from the data as
    // it was before the insert. The commit must then move the change count so that this kept "0"
    // is not given again.
    db.transaction([&] {
        db.run("INSERT INTO favourites (user_id, kind, item_id) VALUES (?, 1, '1')", {user});
        EXPECT_EQ(detail(), "0") << "not committed yet";
    });
    EXPECT_EQ(detail(), "1");
}

TEST_F(CachedActionsTest, ParametersAnActionIgnoresNeitherMakeEntriesNorBreakItsAnswer) {
    shoptest::Answer first = get({{"c", "home.getArtVideo"}, {"page", "1"}});
    ASSERT_EQ(first.json["status"].integerValue(), 200);
    // Taken after the first answer is kept, so any entry added for a junk variant would raise it.
    std::size_t kept = server->replies().keptBytes();
    for (int i = 0; i < 50; ++i) {
        // Each junk value is over a thousand characters and differs from the others, so 50 entries
        // keyed on it would clearly show in keptBytes.
        std::string junk = std::string(1000, 'x') + std::to_string(i);
        shoptest::Answer again = get({{"c", "home.getArtVideo"}, {"page", "1"}, {"junk", junk}});
        EXPECT_EQ(again.body, first.body);
    }
    EXPECT_EQ(server->replies().keptBytes(), kept);
    // page is read by the action, so page 2 gets its own answer.
    EXPECT_NE(get({{"c", "home.getArtVideo"}, {"page", "2"}}).body, first.body);
}

TEST_F(CachedActionsTest, ANewCatalogueCollectionIsAnsweredAtOnce) {
    auto firstBanner = [&] { return get({{"c", "home.index"}}).json["list"]["banner"][0]["image"].stringValue(); };
    std::string before = firstBanner();
    ASSERT_FALSE(before.empty());
    // Replacing a catalogue collection has to end the kept home.index answer, which is checked on
    // the very next request.
    server->catalogue().set(
        "banners", kit::Value::array({kit::Value::dictionary({{"image", "images/banner-new_750x360.png"},
                                                              {"link", kit::Value::dictionary({{"type", "url"}, {"value", "/"}})}})}));
    EXPECT_NE(firstBanner(), before);
    EXPECT_NE(firstBanner().find("banner-new_750x360.png"), std::string::npos);
}

}  // namespace
