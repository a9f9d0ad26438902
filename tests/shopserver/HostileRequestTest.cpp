// Numbers a client may send to break the server: pages and quantities far out of range, texts
// where numbers belong, quantities past stock and limit. Each is refused with status 400 and a
// message, the server goes on answering, and the database never holds a bad quantity.

#include <gtest/gtest.h>

#include "ShopServerFixture.h"
#include "shopserver/NumberParam.h"

namespace {

using shoptest::Answer;

// Checks that the shop server refuses hostile numeric parameters and keeps working afterwards. The
// fixture starts the server, then creates a user and logs in, so every test has a token. call()
// adds that token to a request, while get() sends one without it. expectRefused() checks the shape
// of a refusal. smallestStoredQuantity() reads the cart table directly, so a test can confirm that
// refused requests left no quantity behind.
class HostileRequestTest : public shoptest::ShopServerFixture {
protected:
    void SetUp() override {
        // The base SetUp must run first, since server is only usable after it.
        ShopServerFixture::SetUp();
        userId = server->createUser("13500000000", "pass-word-3", "测试");
        token = server->loginToken(userId);
    }

    // params is taken by value, so adding the token does not change the caller's map.
    Answer call(std::multimap<std::string, std::string> params) {
        params.emplace("token", token);
        return get(params);
    }

    // A refusal arrives as HTTP 200 with status 400 inside the JSON, so both levels are checked,
    // and a refused answer must carry no list.
    static void expectRefused(const Answer& answer, const std::string& what) {
        EXPECT_EQ(answer.httpStatus, 200) << what;
        EXPECT_EQ(answer.json["status"].integerValue(), 400) << what << ": " << answer.body;
        EXPECT_FALSE(answer.json["errmsg"].text().empty()) << what;
        EXPECT_FALSE(answer.json.has("list")) << what;
    }

    long long smallestStoredQuantity() {
        // MIN over an empty cart is NULL, so COALESCE reads it as 1; a test expecting 2 therefore
        // also fails if the cart was emptied.
        return server->database().queryOne("SELECT COALESCE(MIN(num), 1) AS n FROM cart")["n"].integerValue();
    }

    long long userId = 0;
    std::string token;
};

TEST(NumberParamTest, AcceptsOnlyWholeDecimalNumbersInRange) {
    struct Case {
        const char* text;
        std::optional<long long> expected;
    } cases[] = {
        {"7", 7},       {"-3", -3},  {"0", 0},     {"100", 100}, {"101", std::nullopt}, {"-4", std::nullopt},
        {"", std::nullopt},  {" 7", std::nullopt}, {"7 ", std::nullopt}, {"+7", std::nullopt}, {"7abc", std::nullopt},
        {"1e3", std::nullopt}, {"0x10", std::nullopt}, {"9223372036854775807", std::nullopt},
        {"99999999999999999999999", std::nullopt}, {"4611687118939015781", std::nullopt},
    };
    // Both bounds are inclusive: -3 and 100 parse, while -4 and 101 do not. Signs other than '-',
    // spaces, exponents, hex and values too large for the range all give nullopt.
    for (const Case& c : cases) EXPECT_EQ(shop::NumberParam::parse(c.text, -3, 100), c.expected) << c.text;
}

TEST_F(HostileRequestTest, PagesOutOfRangeOrNotNumbersAreRefused) {
    for (const char* action : {"home.getArtVideo", "goods.getGoodsComment"}) {
        for (const char* page : {"4611687118939015781", "9223372036854775807", "-9223372036854775808", "2abc", "1.5"}) {
            expectRefused(get({{"c", action}, {"goodsid", "1"}, {"page", page}}), std::string(action) + " page " + page);
        }
        // A page of 100000 is within range, so it is answered with an empty list instead of being
        // refused.
        Answer far = get({{"c", action}, {"goodsid", "1"}, {"page", "100000"}});
        EXPECT_EQ(far.json["status"].integerValue(), 200) << action;
        EXPECT_EQ(far.json["list"].count(), 0u) << action << ": a page past the end is empty";
    }
}

TEST_F(HostileRequestTest, CartQuantityCannotOverflowOrPassStockAndLimit) {
    // Two items of goods 201 go in first, so the stock case is 2 + 23 = 25, one past the stock of
    // 24.
    ASSERT_EQ(call({{"c", "cart.add"}, {"goodsid", "201"}, {"num", "2"}}).json["status"].integerValue(), 200);
    struct Case {
        const char* goods;
        const char* num;
        const char* what;
    } cases[] = {
        {"201", "9223372036854775807", "the largest number on top of a line"},
        {"201", "9223372036854775806", "overflows when added"},
        {"201", "-9223372036854775808", "the smallest number"},
        {"201", "-1", "negative"},
        {"201", "23", "stock of 24 with 2 in the cart"},
        {"101", "6", "purchase limit of 5"},
        {"201", "1e2", "not a whole number"},
    };
    for (const Case& c : cases) expectRefused(call({{"c", "cart.add"}, {"goodsid", c.goods}, {"num", c.num}}), c.what);
    // Both the smallest line and the total remain at 2, which shows that no refused add wrote
    // anything.
    EXPECT_EQ(smallestStoredQuantity(), 2);
    EXPECT_EQ(server->database().queryOne("SELECT SUM(num) AS n FROM cart")["n"].integerValue(), 2);
    // Adding 22 brings the line to exactly 24, the stock.
    EXPECT_EQ(call({{"c", "cart.add"}, {"goodsid", "201"}, {"num", "22"}}).json["status"].integerValue(), 200)
        << "up to the stock is allowed";
    EXPECT_EQ(get({{"c", "home.index"}}).json["status"].integerValue(), 200) << "the server goes on";
}

TEST_F(HostileRequestTest, BuyNowQuantityRespectsLimitAndStock) {
    ASSERT_EQ(call({{"c", "cart.add"}, {"goodsid", "101"}, {"num", "1"}}).json["status"].integerValue(), 200);
    for (const char* num : {"999", "6", "9223372036854775807", "-2"}) {
        expectRefused(call({{"c", "order.index"}, {"type", "1"}, {"gdid", "1"}, {"num", num}}), std::string("num ") + num);
    }
    kit::Value allowed = call({{"c", "order.index"}, {"type", "1"}, {"gdid", "1"}, {"num", "5"}}).json;
    ASSERT_EQ(allowed["status"].integerValue(), 200) << allowed.description();
    EXPECT_EQ(allowed["list"]["order"]["goods_num"].text(), "5");
    // Five items give 545.00, which is 109.00 each.
    EXPECT_EQ(allowed["list"]["order"]["total"].text(), "545.00");

    // A second cart line is added so that a "gdid" of 2 exists for the stock check.
    ASSERT_EQ(call({{"c", "cart.add"}, {"goodsid", "201"}, {"num", "1"}}).json["status"].integerValue(), 200);
    expectRefused(call({{"c", "order.index"}, {"type", "1"}, {"gdid", "2"}, {"num", "25"}}), "past the stock of 24");
}

}  // namespace
