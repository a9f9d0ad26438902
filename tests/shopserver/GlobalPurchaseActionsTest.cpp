// The global-purchase actions: the landing page's floors, the four store lists, a store's page,
// and follower counts that move with each user's follow.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <set>

#include "ShopServerFixture.h"

namespace {

using shoptest::ShopServerFixture;

// SetUp logs in one user; each helper takes the caller's token explicitly, and an empty token
// means an anonymous caller.
class GlobalPurchaseActionsTest : public ShopServerFixture {
protected:
    void SetUp() override {
        ShopServerFixture::SetUp();
        token = server->loginToken(server->createUser("13900000002", "pass-word", "小明"));
    }

    kit::Value storeList(const std::string& type, const std::string& page = "1", const std::string& who = "") {
        return get({{"c", "globalpurchase.getStoreList"}, {"type", type}, {"page", page}, {"token", who}}).json;
    }

    // Kind 2 is a store: am "1" follows it and "2" unfollows it, and the reply's count is the
    // store's follower count after the change.
    kit::Value follow(const std::string& am, const std::string& id, const std::string& who) {
        return get({{"c", "favorite.favAddOrRemove"}, {"type", "2"}, {"am", am}, {"id", id}, {"token", who}}).json;
    }

    // Only the stinfo record of the store page is returned, the part that carries store_collect
    // and fav.
    kit::Value storeInfo(const std::string& id, const std::string& who = "") {
        return get({{"c", "globalpurchase.getStoreDetail"}, {"sid", id}, {"token", who}}).json["list"]["stinfo"];
    }

    std::string token;
};

// Floor bar entry i names goods floor i; every floor holds goods records a grid cell reads.
void expectMatchingFloors(const kit::Value& list) {
    // More than one floor is required, so a mismatch between bar and floor indexes can show.
    ASSERT_GT(list["gdlist"].count(), 1u);
    // Equal counts guarantee that every index i exists in both lists.
    ASSERT_EQ(list["gclist"].count(), list["gdlist"].count());
    for (std::size_t i = 0; i < list["gdlist"].count(); ++i) {
        const kit::Value& floor = list["gdlist"][i];
        EXPECT_EQ(list["gclist"][i]["gc_name"].text(), floor["gc_name"].text());
        ASSERT_GT(floor["goodlist"].count(), 0u) << floor["gc_name"].text();
        for (const kit::Value& goods : floor["goodlist"].items()) {
            EXPECT_FALSE(goods["goods_id"].text().empty());
            EXPECT_FALSE(goods["goods_price"].text().empty());
            // Goods images must be absolute addresses on the loopback host the test server listens
            // on.
            EXPECT_EQ(goods["goods_image"].text().rfind("http://127.0.0.1:", 0), 0u);
        }
    }
}

TEST_F(GlobalPurchaseActionsTest, LandingPageHasBannersWithRoutesAndFloorsOfGoods) {
    kit::Value list = get({{"c", "globalpurchase.index"}}).json["list"];
    // At least two banners, each with an absolute image and a route type.
    ASSERT_GE(list["gb_list"].count(), 2u);
    for (const kit::Value& banner : list["gb_list"].items()) {
        EXPECT_EQ(banner["image"].text().rfind("http://127.0.0.1:", 0), 0u);
        EXPECT_FALSE(banner["link"]["type"].text().empty());
    }
    expectMatchingFloors(list);
    // The first floor's name is fixed by the seed.
    EXPECT_EQ(list["gdlist"][0]["gc_name"].text(), "母婴用品");
}

TEST_F(GlobalPurchaseActionsTest, EachListKindHoldsItsStoresWithUpToThreeGoods) {
    struct Case {
        const char* type;
        std::vector<std::string> firstIds;
    };
    // Hottest by followers (seed counts rise with the id), newest by arrival, boutique and brand flags.
    for (const Case& c : {Case{"1", {"8", "7", "6"}}, Case{"2", {"6", "8", "4"}}, Case{"3", {"1", "2", "5", "7"}},
                          Case{"4", {"3", "4", "5", "8"}}}) {
        kit::Value list = storeList(c.type)["list"];
        // Only the leading store ids are pinned; a list may hold more stores after them.
        ASSERT_GE(list.count(), c.firstIds.size()) << c.type;
        for (std::size_t i = 0; i < c.firstIds.size(); ++i) EXPECT_EQ(list[i]["store_id"].text(), c.firstIds[i]) << c.type;
        for (const kit::Value& store : list.items()) {
            EXPECT_LE(store["gdlist"].count(), 3u);
            EXPECT_FALSE(store["store_name"].text().empty());
            // storeList is called without a token here, so no store counts as followed.
            EXPECT_EQ(store["fav"].text(), "0");
        }
    }
    // Four is the whole boutique list, not just the part checked above.
    EXPECT_EQ(storeList("3")["list"].count(), 4u) << "only boutique stores";
    // The hottest store has enough goods to fill all three slots.
    EXPECT_EQ(storeList("1")["list"][0]["gdlist"].count(), 3u);
    // Page numbers start at 1; the second page is empty because the first already holds every
    // store.
    EXPECT_EQ(storeList("1", "2")["list"].count(), 0u) << "every store fits the first page";
    // An unknown list type is refused.
    EXPECT_NE(storeList("9")["status"].integerValue(), 200);
}

TEST_F(GlobalPurchaseActionsTest, StorePageHasItsOwnGoodsInFloors) {
    kit::Value list = get({{"c", "globalpurchase.getStoreDetail"}, {"sid", "1"}}).json["list"];
    EXPECT_EQ(list["stinfo"]["store_name"].text(), "东京优选馆");
    expectMatchingFloors(list);
    // The goods search with cate 3 and a keyword is expected to find exactly one store.
    kit::Value store = get({{"c", "goods.getAllChoose"}, {"cate", "3"}, {"keyword", "东京"}}).json["list"];
    ASSERT_EQ(store.count(), 1u);
    // A non-numeric store id is refused.
    EXPECT_NE(get({{"c", "globalpurchase.getStoreDetail"}, {"sid", "nope"}}).json["status"].integerValue(), 200);
}

TEST_F(GlobalPurchaseActionsTest, FollowCountsOncePerUserAndShowsInEveryStoreAnswer) {
    // The baseline is read anonymously, before this user follows.
    long long before = storeInfo("2")["store_collect"].integerValue();
    EXPECT_EQ(follow("1", "2", token)["count"].integerValue(), before + 1);
    // Following again does not raise the count a second time.
    EXPECT_EQ(follow("1", "2", token)["count"].integerValue(), before + 1) << "a second follow counts once";
    EXPECT_EQ(storeInfo("2", token)["fav"].text(), "1");
    EXPECT_EQ(storeInfo("2")["fav"].text(), "0") << "another caller does not follow it";
    kit::Value found = get({{"c", "goods.getAllChoose"}, {"cate", "3"}, {"keyword", "首尔"}}).json["list"];
    // The first store the keyword search finds is expected to show the raised count too.
    EXPECT_EQ(found[0]["store_collect"].integerValue(), before + 1);
    kit::Value newest = storeList("2", "1", token)["list"];
    // The check runs only if store 2 is on the newest list's first page; otherwise the loop checks
    // nothing.
    for (const kit::Value& store : newest.items()) {
        if (store["store_id"].text() == "2") {
            EXPECT_EQ(store["fav"].text(), "1");
        }
    }
    // Unfollowing brings the count back to the baseline, and the anonymous store page shows the
    // same.
    EXPECT_EQ(follow("2", "2", token)["count"].integerValue(), before);
    EXPECT_EQ(storeInfo("2")["store_collect"].integerValue(), before);
}

}  // namespace

namespace {

TEST(GlobalPurchaseFollowTest, AFollowIsKeptAcrossARestartOnAFile) {
    // The folder is named by the process id so that parallel runs get separate folders; remove_all
    // first clears leftovers from an earlier run with the same id.
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("follow-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    shop::ShopOptions options;
    // A database file, not the default, lets the second server read what the first one wrote.
    options.databasePath = (folder / "shop.db").string();
    std::string token;
    long long before = 0;
    {
        // The first server lives only in this block, so it is stopped and destroyed before the
        // second one opens the same file.
        shop::ShopServer server(options);
        // The user and token are made before start and used again after the restart, so the login
        // must persist as well as the follow.
        token = server.loginToken(server.createUser("13900000003", "pass-word"));
        // Port 0 lets the system pick a free port; server.port() gives the port actually bound.
        ASSERT_TRUE(server.start(0)) << server.error();
        httplib::Client client("127.0.0.1", server.port());
        auto detail = kit::Json::decode(client.Get("/index.php?c=globalpurchase.getStoreDetail&sid=4")->body).value;
        before = detail["list"]["stinfo"]["store_collect"].integerValue();
        auto followed = client.Get(("/index.php?c=favorite.favAddOrRemove&type=2&am=1&id=4&token=" + token).c_str());
        // Only that a reply arrived is checked, not its status; the effect is checked after the
        // restart.
        ASSERT_TRUE(followed);
        server.stop();
    }
    shop::ShopServer again(options);
    ASSERT_TRUE(again.start(0)) << again.error();
    httplib::Client client("127.0.0.1", again.port());
    auto reply = client.Get(("/index.php?c=globalpurchase.getStoreDetail&sid=4&token=" + token).c_str());
    ASSERT_TRUE(reply);
    kit::Value store = kit::Json::decode(reply->body).value["list"]["stinfo"];
    // The count one above the pre-restart reading and fav "1" for this token show that the follow
    // was kept.
    EXPECT_EQ(store["store_collect"].integerValue(), before + 1);
    EXPECT_EQ(store["fav"].text(), "1");
    again.stop();
    std::filesystem::remove_all(folder);
}

}  // namespace
