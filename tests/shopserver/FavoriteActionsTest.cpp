// A user's favourites as lists: goods, videos and articles by favorite.getMyFav's type, and the
// followed stores, newest first, with the fields their cells read; only for a logged-in user.

#include <gtest/gtest.h>

#include "ShopUserFixture.h"

namespace {

using shoptest::ShopUserFixture;

// The fixture's call is used for the fixture's own user throughout; where another caller is meant,
// the tests use get with an explicit token instead.
class FavoriteActionsTest : public ShopUserFixture {
protected:
    // The favourite kind codes differ from favorite.getMyFav's list types: here 1 is goods, 2 a
    // store, 3 a video and 4 an article, and am "2" removes instead of adding. Because ASSERT_EQ
    // sits in a void helper, a failure ends only the helper; the calling test keeps running.
    void favourite(const char* kind, const char* id, const char* am = "1") {
        kit::Value reply = call({{"c", "favorite.favAddOrRemove"}, {"type", kind}, {"id", id}, {"am", am}});
        ASSERT_EQ(reply["status"].intValue(), 200) << kind << " " << id;
    }

    // The key's values are returned in the list's order, so comparing the result with a vector
    // checks order as well as content.
    std::vector<std::string> ids(const kit::Value& reply, const char* key) {
        std::vector<std::string> found;
        for (const kit::Value& record : reply["list"].items()) found.push_back(record[key].stringValue());
        return found;
    }
};

TEST_F(FavoriteActionsTest, EachKindListsItsFavouritesNewestFirstWithTheFieldsItsCellReads) {
    favourite("1", "1");
    favourite("1", "3");
    favourite("3", "2");
    favourite("4", "1");
    favourite("2", "1");  // a store: not in any of these three lists
    // Rows added in the same second keep the order they were added in.
    kit::Value goods = call({{"c", "favorite.getMyFav"}, {"type", "1"}});
    ASSERT_EQ(goods["status"].intValue(), 200);
    // Two goods only: the video, article and store favourites made just above must not reach the
    // goods list.
    EXPECT_EQ(ids(goods, "goods_name").size(), 2u);
    // Newest first means the first record is goods family 3, favourited after family 1.
    const kit::Value& first = goods["list"][0];
    EXPECT_EQ(first["goods_name"].stringValue(), server->catalogue().find("goods", "goods_commonid", "3")["goods_name"].stringValue());
    for (const char* key : {"goods_id", "goods_image", "goods_price", "goods_marketprice", "goods_stock"}) {
        EXPECT_FALSE(first[key].stringValue().empty()) << key;
    }
    // rfind(prefix, 0) == 0 is a starts-with check: the image is an absolute address under the
    // server's base.
    EXPECT_EQ(first["goods_image"].stringValue().rfind(server->baseAddress(), 0), 0u);

    kit::Value videos = call({{"c", "favorite.getMyFav"}, {"type", "2"}});
    // The video favourited with kind 3 shows under list type 2.
    EXPECT_EQ(ids(videos, "video_id"), std::vector<std::string>{"2"});
    EXPECT_FALSE(videos["list"][0]["video_name"].stringValue().empty());
    EXPECT_EQ(videos["list"][0]["video_image"].stringValue().rfind(server->baseAddress(), 0), 0u);

    kit::Value articles = call({{"c", "favorite.getMyFav"}, {"type", "3"}});
    // The article favourited with kind 4 shows under list type 3.
    ASSERT_EQ(ids(articles, "nc_id"), std::vector<std::string>{"1"});
    EXPECT_EQ(articles["list"][0]["nc_name"].stringValue(), "日本药妆店必买清单");
    EXPECT_EQ(articles["list"][0]["hnc_name"].stringValue(), "好物推荐");
    // Only the image name's start is fixed; what follows the underscore is not checked.
    EXPECT_NE(articles["list"][0]["nc_image"].stringValue().find("images/article-1_"), std::string::npos);
}

TEST_F(FavoriteActionsTest, ARemovedFavouriteLeavesItsListAndAGoodsVariantCountsAsItsGoods) {
    favourite("3", "1");
    favourite("3", "2");
    // am "2" removes video 1, so only video 2 stays listed.
    favourite("3", "1", "2");
    EXPECT_EQ(ids(call({{"c", "favorite.getMyFav"}, {"type", "2"}}), "video_id"), std::vector<std::string>{"2"});

    // The goods_id of the first variant of goods family 2.
    std::string variant = server->catalogue().find("goods", "goods_commonid", "2")["variants"][0]["goods_id"].stringValue();
    favourite("1", variant.c_str());
    kit::Value goods = call({{"c", "favorite.getMyFav"}, {"type", "1"}});
    ASSERT_EQ(goods["list"].count(), 1u);
    // Removing by the family id "2" clears a favourite that was added by the variant's id.
    favourite("1", "2", "2");
    EXPECT_EQ(call({{"c", "favorite.getMyFav"}, {"type", "1"}})["list"].count(), 0u);
}

TEST_F(FavoriteActionsTest, FollowedStoresCarryTheirRegionAndTodaysFollowerCount) {
    // The seed record is read before the follow, so its store_collect is the count without this
    // user; the answer must be one higher.
    kit::Value seed = server->catalogue().find("stores", "store_id", "1");
    favourite("2", "1");
    kit::Value stores = call({{"c", "favorite.getFavoriteStore"}});
    ASSERT_EQ(stores["list"].count(), 1u);
    const kit::Value& store = stores["list"][0];
    EXPECT_EQ(store["store_id"].stringValue(), "1");
    EXPECT_EQ(store["store_name"].stringValue(), seed["store_name"].stringValue());
    // The answer's area_info is compared with the seed's differently named areainfo field.
    EXPECT_EQ(store["area_info"].stringValue(), seed["areainfo"].stringValue());
    EXPECT_EQ(store["store_collect"].integerValue(), seed["store_collect"].integerValue() + 1);
    EXPECT_EQ(store["store_avatar"].stringValue().rfind(server->baseAddress(), 0), 0u);
}

TEST_F(FavoriteActionsTest, ListsNeedAUserAndAKnownType) {
    // Each of these is refused with 400 for the logged-in user: 0 and 4 are outside the three list
    // types, and an empty or non-numeric type is refused as well.
    for (const char* type : {"0", "4", "", "1x", "one"}) {
        EXPECT_EQ(call({{"c", "favorite.getMyFav"}, {"type", type}})["status"].intValue(), 400) << type;
    }
    // A token from newToken is backed by no login here, so both list actions answer 402, as for a
    // caller who is not logged in.
    std::string stranger = newToken();
    for (const char* action : {"favorite.getMyFav", "favorite.getFavoriteStore"}) {
        kit::Value reply = get({{"c", action}, {"type", "1"}, {"token", stranger}}).json;
        EXPECT_EQ(reply["status"].intValue(), 402) << action;
    }
}

// One user's favourites are never another's.
TEST_F(FavoriteActionsTest, AnotherUserSeesOnlyTheirOwn) {
    favourite("1", "1");
    favourite("2", "1");
    // The second user is created after the first user's favourites, so both of their lists must
    // come back empty.
    long long other = server->createUser("13700000009", "pass-word-9", "别人");
    std::string otherToken = server->loginToken(other);
    EXPECT_EQ(get({{"c", "favorite.getMyFav"}, {"type", "1"}, {"token", otherToken}}).json["list"].count(), 0u);
    EXPECT_EQ(get({{"c", "favorite.getFavoriteStore"}, {"token", otherToken}}).json["list"].count(), 0u);
}

}  // namespace
