// The goods page's actions and the cart addition, as the goods page and its sheet read them.

#include "ShopServerFixture.h"
#include "shopserver/CartStore.h"
#include "shopserver/Database.h"

namespace {

class GoodsActionsTest : public shoptest::ShopServerFixture {
protected:
    // The new user's id is stored in userId, because CartStore is later queried by that id
    // directly.
    std::string loggedInToken() {
        long long id = server->createUser("13900000000", "pass-word-1", "买家");
        userId = id;
        return server->loginToken(id);
    }
    long long userId = 0;
};

TEST_F(GoodsActionsTest, DetailOfPlatformAndStoreGoods) {
    // Goods 1 is sold by the platform, so self is "1"; fav_goods is "0" because no token is sent.
    kit::Value platform = get({{"c", "goods.getGoodDetail"}, {"goodsid", "1"}, {"client", "1"}}).json;
    ASSERT_EQ(platform["status"].intValue(), 200);
    kit::Value record = platform["list"];
    EXPECT_EQ(record["self"].stringValue(), "1");
    EXPECT_EQ(record["fav_goods"].stringValue(), "0");
    EXPECT_TRUE(record["desclist"].isArray());
    EXPECT_TRUE(record["goodsdesc"].isArray());
    EXPECT_EQ(record["brandlist"]["brand_details"].stringValue(), "百年日化品牌，专注婴儿与家庭护理。");
    EXPECT_EQ(record["imagelist"][0]["goods_pic"].text().rfind("http://127.0.0.1:", 0), 0u);
    EXPECT_EQ(record["store_name"].stringValue(), "Kelvora自营");  // the platform sells it: the origin line names it

    // Goods 2 is sold by a store, so self is "0" and the store's name and follower count are
    // filled in.
    kit::Value store = get({{"c", "goods.getGoodDetail"}, {"goodsid", "2"}}).json["list"];
    EXPECT_EQ(store["self"].stringValue(), "0");
    EXPECT_FALSE(store["store_name"].text().empty());
    EXPECT_FALSE(store["store_collect"].text().empty());

    // A variant's own identifier opens its family.
    EXPECT_EQ(get({{"c", "goods.getGoodDetail"}, {"goodsid", "102"}}).json["list"]["goods_commonid"].text(), "1");
    // A non-numeric goods id is refused.
    EXPECT_NE(get({{"c", "goods.getGoodDetail"}, {"goodsid", "nope"}}).json["status"].intValue(), 200);
}

TEST_F(GoodsActionsTest, CommentsArePagedAndCarryPictures) {
    kit::Value first = get({{"c", "goods.getGoodsComment"}, {"goodsid", "1"}, {"page", "1"}}).json["list"];
    ASSERT_TRUE(first.isArray());
    ASSERT_GT(first.count(), 0u);
    EXPECT_TRUE(first[0]["small_image"].isArray());
    EXPECT_FALSE(first[0]["name"].text().empty());
    // A page past the last comment gives an empty array rather than no list, and so do goods
    // without comments even when no page is given.
    kit::Value beyond = get({{"c", "goods.getGoodsComment"}, {"goodsid", "1"}, {"page", "9"}}).json["list"];
    EXPECT_EQ(beyond, kit::Value::array());
    kit::Value none = get({{"c", "goods.getGoodsComment"}, {"goodsid", "7"}}).json;
    EXPECT_EQ(none["list"], kit::Value::array());
}

TEST_F(GoodsActionsTest, SpecificationRecordFollowsTheChoice) {
    // With no specid, the sheet's record is family 1's default variant 101 with its spec, and the
    // first spec offers three values.
    kit::Value initial = get({{"c", "goods.addToCart"}, {"goodsid", "1"}}).json["list"];
    EXPECT_EQ(initial["goods_id"].text(), "101");
    EXPECT_EQ(initial["goods_spec"][0]["sp_value_name"].text(), "M号");
    EXPECT_EQ(initial["speclist"][0]["spec"].count(), 3u);

    // The sheet sends the chosen value identifiers as pretty-printed JSON, with the family's id.
    kit::Value chosen = get({{"c", "goods.addToCart"}, {"goodsid", "1"}, {"specid", "[\n  \"3\"\n]"},
                             {"cmid", "1"}}).json["list"];
    // Value id 3 in family 1 picks variant 103 and its own price.
    EXPECT_EQ(chosen["goods_id"].text(), "103");
    EXPECT_EQ(chosen["goods_price"].text(), "129.00");
    EXPECT_EQ(chosen["goods_spec"][0]["sp_value_id"].text(), "3");

    // A specid that does not parse is not an error: the answer falls back to the default variant
    // 101.
    kit::Value broken = get({{"c", "goods.addToCart"}, {"goodsid", "1"}, {"specid", "[3"}}).json;
    EXPECT_EQ(broken["status"].intValue(), 200);
    EXPECT_EQ(broken["list"]["goods_id"].text(), "101");
}

TEST_F(GoodsActionsTest, CartAddNeedsAUserAndKeepsTheLatestLineLast) {
    // Without a token the cart refuses with 402.
    EXPECT_EQ(get({{"c", "cart.add"}, {"goodsid", "103"}, {"num", "1"}}).json["status"].intValue(), 402);
    std::string token = loggedInToken();
    auto add = [&](const std::string& goods, const std::string& num) {
        return get({{"c", "cart.add"}, {"goodsid", goods}, {"num", num}, {"token", token}}).json;
    };
    EXPECT_EQ(add("103", "2")["status"].intValue(), 200);
    // count is the cart's total quantity across lines: 2 of variant 103 plus 1 of variant 102
    // gives 3.
    EXPECT_EQ(add("102", "1")["count"].text(), "3");
    // Adding 103 again raises its line instead of adding a new one, to 2 + 1 = 3.
    EXPECT_EQ(add("103", "1")["status"].intValue(), 200);
    // A zero or non-numeric quantity is refused.
    EXPECT_NE(add("103", "0")["status"].intValue(), 200);
    EXPECT_NE(add("103", "abc")["status"].intValue(), 200);
    kit::Value noQuantity = get({{"c", "cart.add"}, {"goodsid", "103"}, {"token", token}}).json;
    EXPECT_EQ(noQuantity["errmsg"].text(), "购买数量有误") << "no quantity, though the cart holds the goods";
    EXPECT_EQ(add("1", "1")["errmsg"].text(), "请选择商品规格");  // a family, not a variant
    EXPECT_NE(add("101", "99")["status"].intValue(), 200);  // over the purchase limit of 5

    shop::CartStore cart(server->database());
    // Among the three variants, the line last added to is 103, holding 3 units; the refused adds
    // above left it unchanged.
    kit::Value line = cart.lastLineOf(userId, kit::Value::array({"101", "102", "103"}));
    EXPECT_EQ(line["goods_id"].text(), "103");
    EXPECT_EQ(line["num"].integerValue(), 3);
}

// A refusal names its reason: the stock counts what the cart already holds, and it is checked
// even where the goods have no purchase limit.
TEST_F(GoodsActionsTest, CartAddRefusesWhatTheStockOrTheLimitCannotCover) {
    std::string token = loggedInToken();
    auto add = [&](const std::string& goods, long long num) {
        return get({{"c", "cart.add"}, {"goodsid", goods}, {"num", std::to_string(num)}, {"token", token}}).json;
    };
    auto record = [&](const std::string& goods) { return get({{"c", "goods.addToCart"}, {"goodsid", goods}}).json["list"]; };

    // Variant 201 has no purchase limit (goods_limit 0), so only its stock can refuse it.
    kit::Value unlimited = record("201");
    ASSERT_EQ(unlimited["goods_limit"].integerValue(), 0);
    long long stock = unlimited["goods_storage"].integerValue();
    // More than 3 units of stock leave room for the trace below. With a stock of 10: adding 11 is
    // refused, 8 is accepted, 3 more would make 11 and is refused, and 2 more make exactly 10 and
    // are accepted.
    ASSERT_GT(stock, 3);
    kit::Value over = add("201", stock + 1);
    EXPECT_EQ(over["status"].intValue(), 400);
    EXPECT_EQ(over["errmsg"].text(), "库存不足");
    EXPECT_EQ(add("201", stock - 2)["status"].intValue(), 200);
    kit::Value overWithCart = add("201", 3);
    EXPECT_EQ(overWithCart["errmsg"].text(), "库存不足") << "the cart already holds " << stock - 2;
    EXPECT_EQ(add("201", 2)["status"].intValue(), 200) << "exactly the stock";

    long long limit = record("101")["goods_limit"].integerValue();
    // A limit above 1 leaves room for limit − 1 units first; 2 more then make limit + 1, which is
    // refused with the limit's message.
    ASSERT_GT(limit, 1);
    EXPECT_EQ(add("101", limit - 1)["status"].intValue(), 200);
    kit::Value overLimit = add("101", 2);
    EXPECT_EQ(overLimit["status"].intValue(), 400);
    EXPECT_EQ(overLimit["errmsg"].text(), "超过限购数量") << "the cart already holds " << limit - 1;

    shop::CartStore cart(server->database());
    // Refused adds change nothing: 201 holds exactly its stock and 101 holds limit − 1.
    EXPECT_EQ(cart.quantityOf(userId, "201"), stock);
    EXPECT_EQ(cart.quantityOf(userId, "101"), limit - 1);
}

}  // namespace
