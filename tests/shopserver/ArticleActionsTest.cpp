// home.getArticleDetail: one article with its goods, their counts and the user's favourite marks,
// and the article's own favourite through favorite.favAddOrRemove.

#include <gtest/gtest.h>

#include "shopserver/Catalogue.h"
#include "tests/shopserver/ShopServerFixture.h"

using kit::Value;
using shoptest::Answer;
using shoptest::ShopServerFixture;

class ArticleActionsTest : public ShopServerFixture {
protected:
    // Builds a home.getArticleDetail request for one article id, sent through the fixture's get.
    Answer article(const std::string& id, const std::string& token = "") {
        std::multimap<std::string, std::string> params = {{"c", "home.getArticleDetail"}, {"id", id}};
        // The token is added only when it is not empty, so the one-argument call asks as no user
        // and every favourite mark should read "0".
        if (!token.empty()) params.emplace("token", token);
        return get(params);
    }
    // Sends favorite.favAddOrRemove with type, am, id and token passed through as given; the tests
    // use type "4" for an article and "1" for goods, with am "1" to add and "2" to remove.
    Answer favourite(const std::string& type, const std::string& am, const std::string& id, const std::string& token) {
        return get({{"c", "favorite.favAddOrRemove"}, {"type", type}, {"am", am}, {"id", id}, {"token", token}});
    }
};

TEST_F(ArticleActionsTest, TheArticleCarriesItsTextPictureAndGoods) {
    Answer answer = article("1");
    ASSERT_EQ(answer.json["status"].intValue(), 200) << answer.body;
    Value record = answer.json["list"];
    EXPECT_EQ(record["gc_name"].stringValue(), "好物推荐");
    EXPECT_EQ(record["nc_name"].stringValue(), "日本药妆店必买清单");
    // rfind with position 0 checks only that the image address starts with the local server's
    // prefix.
    EXPECT_EQ(record["nc_image"].stringValue().rfind("http://127.0.0.1:", 0), 0u);
    EXPECT_NE(record["nc_desc"].stringValue().find("以上商品均可在Kelvora购买。"), std::string::npos);
    EXPECT_EQ(record["fav_article"].stringValue(), "0");
    Value goods = record["goodlist"];
    ASSERT_GE(goods.count(), 3u);
    EXPECT_EQ(goods[0]["goods_id"].stringValue(), "4");
    for (const char* key : {"goods_name", "goods_adv", "goods_image", "goods_price", "goods_marketprice", "comment_num",
                            "goods_collect", "fav_goods"}) {
        EXPECT_TRUE(goods[0][key].isText()) << key;
    }
    // Each entry's comment_num must equal the catalogue's comments whose goods_commonid matches
    // that goods_id, counted here by a full scan.
    for (const Value& entry : goods.items()) {
        long long comments = 0;
        for (const Value& comment : server->catalogue().get("comments").items()) {
            comments += comment["goods_commonid"].stringValue() == entry["goods_id"].stringValue() ? 1 : 0;
        }
        EXPECT_EQ(entry["comment_num"].integerValue(), comments) << entry["goods_id"].stringValue();
    }

    // An unknown id and an empty id are both refused with 400.
    EXPECT_EQ(article("99").json["status"].intValue(), 400);
    EXPECT_EQ(article("").json["status"].intValue(), 400);
}

TEST_F(ArticleActionsTest, FavouritesOfTheArticleAndItsGoodsShowForTheirUserOnly) {
    long long userId = server->createUser("13900000003", "pass-word", "小红");
    std::string token = server->loginToken(userId);
    Value before = article("2").json["list"];
    // The second goods' count is taken before favouring it, so the later check can expect exactly
    // one more.
    long long goodsCount = before["goodlist"][1]["goods_collect"].integerValue();

    Answer added = favourite("4", "1", "2", token);
    ASSERT_EQ(added.json["status"].intValue(), 200) << added.body;
    ASSERT_EQ(favourite("1", "1", before["goodlist"][1]["goods_id"].stringValue(), token).json["status"].intValue(), 200);
    Value mine = article("2", token).json["list"];
    EXPECT_EQ(mine["fav_article"].stringValue(), "1");
    EXPECT_EQ(mine["goodlist"][1]["fav_goods"].stringValue(), "1");
    EXPECT_EQ(mine["goodlist"][0]["fav_goods"].stringValue(), "0");
    EXPECT_EQ(mine["goodlist"][1]["goods_collect"].integerValue(), goodsCount + 1);
    // The same article fetched without a token shows no favourite, although this user has one.
    EXPECT_EQ(article("2").json["list"]["fav_article"].stringValue(), "0") << "no user, no marks";

    EXPECT_EQ(favourite("4", "2", "2", token).json["status"].intValue(), 200);
    EXPECT_EQ(article("2", token).json["list"]["fav_article"].stringValue(), "0");
    // Favouring an article that does not exist gives 404, whereas the detail action answers such
    // an id with 400.
    EXPECT_EQ(favourite("4", "1", "99", token).json["status"].intValue(), 404) << "no such article";
}
