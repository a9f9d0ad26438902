#include "kit/foundation/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using kit::Json;
using kit::Value;

TEST(JsonTest, DecodesAShopReplyIntoMutableValues) {
    auto result = Json::decode(R"({"status":"200","errmsg":"","list":{"goods":[{"goods_id":"12","price":"99.00",
        "name":"澳洲奶粉","stock":3,"rate":0.5,"ok":true,"gone":null}]}})");
    ASSERT_TRUE(result.ok()) << result.error;
    Value reply = result.value;
    EXPECT_EQ(reply["status"].intValue(), 200);
    Value goods = reply["list"]["goods"][0];
    EXPECT_EQ(goods["name"].text(), "澳洲奶粉");
    EXPECT_DOUBLE_EQ(goods["price"].doubleValue(), 99.0);
    EXPECT_TRUE(goods["stock"].isInteger());
    EXPECT_TRUE(goods["rate"].isDouble());
    EXPECT_TRUE(goods["ok"].isBool());
    EXPECT_TRUE(goods["gone"].isNull());
    goods.set("count", 2);
    EXPECT_EQ(reply["list"]["goods"][0]["count"].intValue(), 2);
}

TEST(JsonTest, BodiesThatAreNotJsonGiveAnErrorNotAnException) {
    for (const char* body : {"", "<html>502</html>", "{\"a\":", "[1,2", "{\"a\" 1}", "\xff\xfe", "nul"}) {
        auto result = Json::decode(body);
        EXPECT_FALSE(result.ok()) << body;
        EXPECT_FALSE(result.error.empty());
        EXPECT_TRUE(result.value.isNil());
    }
    std::string deep(100000, '[');
    EXPECT_FALSE(Json::decode(deep).ok());
}

TEST(JsonTest, DecodesBareValuesAndEmptyContainers) {
    EXPECT_EQ(Json::decode("[]").value, Value::array());
    EXPECT_EQ(Json::decode("{}").value, Value::dictionary());
    EXPECT_EQ(Json::decode("42").value, Value(42));
    for (const char* number : {"42", "-42", "0"}) EXPECT_TRUE(Json::decode(number).value.isInteger()) << number;
    EXPECT_EQ(Json::decode("-42").value.integerValue(), -42);
    EXPECT_EQ(Json::decode("\"x\"").value, Value("x"));
    EXPECT_TRUE(Json::decode("null").value.isNull());
}

TEST(JsonTest, EncodesCompactAndPrettyAndRoundTrips) {
    Value v = Value::dictionary({{"b", Value::array({1, 2.5, "中", true})}, {"a", "q\"\n"}, {"n", Value::null()}});
    EXPECT_EQ(Json::encode(v), R"({"a":"q\"\n","b":[1,2.5,"中",true],"n":null})");
    EXPECT_EQ(Json::encode(Value::dictionary({{"id", "3"}}), true), "{\n  \"id\" : \"3\"\n}");
    EXPECT_EQ(Json::decode(Json::encode(v, true)).value, v);
    EXPECT_EQ(Json::encode(Value::array()), "[]");
    EXPECT_EQ(Json::encode(Value(std::string("\x01"))), "\"\\u0001\"");
}

TEST(JsonTest, EncodesWhatJsonCannotHoldPlainAndRefusesDeepNesting) {
    EXPECT_EQ(Json::encode(Value("a\\b/\t\r\b\f\x1f")), R"("a\\b/\t\r\b\f\u001f")");
    EXPECT_EQ(Json::encode(Value::array({std::nan(""), std::numeric_limits<double>::infinity()})), "[null,null]");
    for (const char* text : {"a\\b", "\"\\\"", "\x7f"}) {
        EXPECT_EQ(Json::decode(Json::encode(Value(text))).value, Value(text)) << text;
    }

    auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_TRUE(Json::decode(nested(500)).ok());
    auto deep = Json::decode(nested(5000));
    EXPECT_FALSE(deep.ok());
    EXPECT_NE(deep.error.find("deeply"), std::string::npos) << deep.error;
}
