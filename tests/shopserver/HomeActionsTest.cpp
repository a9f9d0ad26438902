// The home tabs' actions: the banner, the paged feed, the activities and favourites per user.

#include <gtest/gtest.h>

#include <set>

#include "ShopServerFixture.h"

namespace {

using shoptest::Answer;
using shoptest::ShopServerFixture;

// SetUp creates one user and keeps both the id and the login token.
class HomeActionsTest : public ShopServerFixture {
protected:
    void SetUp() override {
        ShopServerFixture::SetUp();
        userId = server->createUser("13900000001", "pass-word", "小芳");
        userToken = server->loginToken(userId);
    }

    // Each page is expected to answer 200, with the body in the failure message. An empty token
    // reads the feed anonymously, so every fav is "0".
    kit::Value feedPage(int page, const std::string& token = "") {
        Answer answer = get({{"c", "home.getArtVideo"}, {"page", std::to_string(page)}, {"token", token}});
        EXPECT_EQ(answer.json["status"].integerValue(), 200) << answer.body;
        return answer.json["list"];
    }

    // The argument order is type, am, id, token; in these tests type 3 is a video.
    Answer favourite(const std::string& type, const std::string& am, const std::string& id, const std::string& token) {
        return get({{"c", "favorite.favAddOrRemove"}, {"type", type}, {"am", am}, {"id", id}, {"token", token}});
    }

    // The feed record whose link is of that type and value, over every page.
    kit::Value feedRecord(const std::string& type, const std::string& value, const std::string& token = "") {
        // Pages 1 to 9 are read and the first match is returned. Pages past the feed come back
        // empty, so reading them costs nothing.
        for (int page = 1; page < 10; ++page) {
            kit::Value list = feedPage(page, token);
            for (const kit::Value& record : list.items()) {
                if (record["link"]["type"].text() == type && record["link"]["value"].text() == value) return record;
            }
        }
        // No match gives an empty Value, which the url case checks with isAbsent.
        return {};
    }

    long long userId = 0;
    std::string userToken;
};

TEST_F(HomeActionsTest, BannerRecordsCarryAbsolutePicturesAndRoutes) {
    Answer answer = get({{"c", "home.index"}});
    ASSERT_EQ(answer.json["status"].integerValue(), 200) << answer.body;
    kit::Value banners = answer.json["list"]["banner"];
    // One banner per banner in the catalogue.
    ASSERT_EQ(banners.count(), server->catalogue().get("banners").count());
    for (const kit::Value& banner : banners.items()) {
        EXPECT_TRUE(banner["image"].text().starts_with(server->baseAddress() + "images/")) << banner["image"].text();
        EXPECT_FALSE(banner["link"]["type"].text().empty());
        EXPECT_TRUE(banner["link"]["value"].isText());
    }
    // The image's path after the base address is requested from the same server, so the picture is
    // actually served.
    EXPECT_EQ(getPath("/" + banners[0]["image"].text().substr(server->baseAddress().size())).httpStatus, 200);
}

TEST_F(HomeActionsTest, FeedPagesCoverTheFeedOnceAndEndEmpty) {
    std::size_t seedEntries = server->catalogue().get("home")["feed"].count();
    std::set<std::string> seen;
    std::size_t total = 0;
    int page = 1;
    // Pages are read from 1 until the first empty one; page holds that empty page's number when
    // the loop ends.
    for (kit::Value list = feedPage(page); list.count() > 0; list = feedPage(++page)) {
        EXPECT_LE(list.count(), 10u);
        for (const kit::Value& record : list.items()) {
            seen.insert(record["link"]["type"].text() + "/" + record["link"]["value"].text());
            ++total;
            for (const char* key : {"image", "gc_name", "nc_name", "nc_collect", "fav"}) {
                EXPECT_TRUE(record[key].isText()) << key << " of " << record.description();
            }
            EXPECT_FALSE(record["nc_name"].text().empty());
        }
    }
    // A final page above 2 means at least two non-empty pages came before the empty one.
    EXPECT_GT(page, 2) << "the feed spans more than one page";
    EXPECT_EQ(total, seedEntries);
    // The total equals the seed count and so does the number of distinct type/value keys, so each
    // entry appears exactly once.
    EXPECT_EQ(seen.size(), seedEntries) << "no record comes twice";
    // Page 0 is read as page 1.
    EXPECT_EQ(feedPage(0).description(), feedPage(1).description()) << "a page below 1 reads as the first";
}

TEST_F(HomeActionsTest, FeedRecordsOfEachKind) {
    // The seed's feed holds no store (the home opens none); a feed that does still serves its row.
    kit::Value home = server->catalogue().get("home").copy();
    kit::Value feed = home["feed"].copy();
    feed.insert(0, kit::Value::dictionary({{"type", "store"}, {"value", "1"}}));
    home.set("feed", feed);
    server->catalogue().set("home", home);
    kit::Value goods = feedRecord("goods", "4");
    kit::Value seedGoods = server->catalogue().find("goods", "goods_commonid", "4");
    // A goods row's nc_name and nc_collect come from the goods' name and follower count; the rows
    // checked below use the video name, the store count and the activity title.
    EXPECT_EQ(goods["nc_name"].text(), seedGoods["goods_name"].text());
    EXPECT_EQ(goods["nc_collect"].text(), seedGoods["goods_collect"].stringValue());
    EXPECT_EQ(goods["fav"].text(), "0");
    EXPECT_EQ(feedRecord("video", "1")["nc_name"].text(),
              server->catalogue().find("videos", "video_id", "1")["video_name"].text());
    EXPECT_EQ(feedRecord("store", "1")["nc_collect"].text(),
              server->catalogue().find("stores", "store_id", "1")["store_collect"].stringValue());
    EXPECT_EQ(feedRecord("activity", "1")["nc_name"].text(),
              server->catalogue().find("activities", "special_id", "1")["special_title"].text());
    // The url entry is found by its absolute address, built from the server's base.
    kit::Value url = feedRecord("url", server->baseAddress() + "index.php?c=special.spec&special_id=2");
    ASSERT_FALSE(url.isAbsent()) << "the page address is absolute";
    EXPECT_TRUE(url["image"].text().starts_with(server->baseAddress()));
}

TEST_F(HomeActionsTest, ActivitiesCarryEveryFieldTheListsRead) {
    Answer answer = get({{"c", "message.getActivityList"}});
    kit::Value list = answer.json["list"]["actlist"];
    ASSERT_EQ(list.count(), server->catalogue().get("activities").count()) << answer.body;
    for (const char* key : {"special_id", "special_title", "special_desc", "time"}) {
        // Each field is compared with the catalogue's first activity.
        EXPECT_EQ(list[0][key].text(), server->catalogue().get("activities")[0][key].stringValue()) << key;
    }
    EXPECT_EQ(list[0]["image"].text(), server->baseAddress() + "images/activity-1_750x300.png");
}

TEST_F(HomeActionsTest, FavouritesArePerUserWithCounts) {
    // The seed count is read as text and converted, because the answer's count is compared as
    // text.
    std::string seedCount = server->catalogue().find("videos", "video_id", "1")["video_collect"].stringValue();
    long long base = std::stoll(seedCount);

    // Type 3 and am 1 add video 1 for this user; adding again leaves the count at base + 1.
    Answer added = favourite("3", "1", "1", userToken);
    ASSERT_EQ(added.json["status"].integerValue(), 200) << added.body;
    EXPECT_EQ(added.json["count"].text(), std::to_string(base + 1));
    EXPECT_EQ(favourite("3", "1", "1", userToken).json["count"].text(), std::to_string(base + 1)) << "adding twice";
    EXPECT_EQ(feedRecord("video", "1", userToken)["fav"].text(), "1");
    EXPECT_EQ(feedRecord("video", "1", userToken)["nc_collect"].text(), std::to_string(base + 1));
    // The anonymous feed shows the raised count's video as not its own, and this user's article 1
    // is a separate kind, so it is not marked either.
    EXPECT_EQ(feedRecord("video", "1")["fav"].text(), "0") << "another token does not see it as its own";
    EXPECT_EQ(feedRecord("article", "1", userToken)["fav"].text(), "0") << "kinds are apart";

    long long other = server->createUser("13900000002", "pass-word", "小明");
    std::string otherToken = server->loginToken(other);
    // The second user's favourite raises the count to base + 2; the first user's removal lowers it
    // to base + 1, and a second removal changes nothing.
    EXPECT_EQ(favourite("3", "1", "1", otherToken).json["count"].text(), std::to_string(base + 2));
    EXPECT_EQ(favourite("3", "2", "1", userToken).json["count"].text(), std::to_string(base + 1));
    EXPECT_EQ(favourite("3", "2", "1", userToken).json["count"].text(), std::to_string(base + 1)) << "removing twice";
    EXPECT_EQ(feedRecord("video", "1", userToken)["fav"].text(), "0");
    // Removal is per user: the other user still has the video as a favourite.
    EXPECT_EQ(feedRecord("video", "1", otherToken)["fav"].text(), "1");
}

TEST_F(HomeActionsTest, FavouriteAsksForLoginAndRejectsBadInput) {
    // A token with no login behind it is answered 402.
    EXPECT_EQ(favourite("1", "1", "4", newToken()).json["status"].integerValue(), 402);
    struct Case {
        const char* type;
        const char* am;
        const char* id;
        int status;
    };
    // An unknown type or am, or an empty type, gives 400. An unknown id gives 404, and so does an
    // id with quotes in it, which matches no store.
    for (const Case& c : {Case{"5", "1", "4", 400}, Case{"1", "3", "4", 400}, Case{"", "1", "4", 400},
                          Case{"1", "1", "99999", 404}, Case{"2", "1", "1' OR '1'='1", 404}}) {
        Answer answer = favourite(c.type, c.am, c.id, userToken);
        EXPECT_EQ(answer.json["status"].integerValue(), c.status) << c.type << " " << c.am << " " << c.id;
        // No refusal carries a count.
        EXPECT_FALSE(answer.json.has("count"));
    }
}

}  // namespace
