/*
 * Exercises Json::decode and Json::encode on kit::Value. Decoding returns a result that carries
 * ok(), an error text and a value. A failure never throws, sets a non-empty error and leaves the
 * value nil. Decoded containers behave as shared objects, so a change made through a copy is seen
 * through the parent. Encoding sorts dictionary keys and can pretty-print, and its output decodes
 * back to an equal value. The decoder refuses raw NUL bytes, deep nesting and more values than a
 * cap, and it keeps integers up to 2^64-1 exact.
 */
#include "kit/foundation/Json.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

using kit::Json;
using kit::Value;

TEST(JsonTest, DecodesAShopReplyIntoMutableValues) {
    // Numbers here arrive as JSON strings ("200", "99.00"), so the checks below show that intValue
    // and doubleValue convert text as well as numbers.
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
    // Each body fails for a different reason: empty input, HTML, an object cut after its key, an
    // unclosed array, a missing colon, bytes that are not valid text, and a truncated literal.
    for (const char* body : {"", "<html>502</html>", "{\"a\":", "[1,2", "{\"a\" 1}", "\xff\xfe", "nul"}) {
        auto result = Json::decode(body);
        EXPECT_FALSE(result.ok()) << body;
        EXPECT_FALSE(result.error.empty());
        EXPECT_TRUE(result.value.isNil());
    }
    // One hundred thousand unclosed brackets must come back as a failed result like the others,
    // not as an exception or a crash.
    std::string deep(100000, '[');
    EXPECT_FALSE(Json::decode(deep).ok());
}

TEST(JsonTest, DecodesBareValuesAndEmptyContainers) {
    EXPECT_EQ(Json::decode("[]").value, Value::array());
    EXPECT_EQ(Json::decode("{}").value, Value::dictionary());
    EXPECT_EQ(Json::decode("42").value, Value(42));
    // A number without a fraction or exponent decodes as an integer, negative and zero included.
    for (const char* number : {"42", "-42", "0"}) EXPECT_TRUE(Json::decode(number).value.isInteger()) << number;
    EXPECT_EQ(Json::decode("-42").value.integerValue(), -42);
    EXPECT_EQ(Json::decode("\"x\"").value, Value("x"));
    EXPECT_TRUE(Json::decode("null").value.isNull());
}

TEST(JsonTest, EncodesCompactAndPrettyAndRoundTrips) {
    Value v = Value::dictionary({{"b", Value::array({1, 2.5, "中", true})}, {"a", "q\"\n"}, {"n", Value::null()}});
    EXPECT_EQ(Json::encode(v), R"({"a":"q\"\n","b":[1,2.5,"中",true],"n":null})");
    // The second argument asks for the pretty form: a newline after the brace, two-space indent
    // and " : " between key and value.
    EXPECT_EQ(Json::encode(Value::dictionary({{"id", "3"}}), true), "{\n  \"id\" : \"3\"\n}");
    EXPECT_EQ(Json::decode(Json::encode(v, true)).value, v);
    EXPECT_EQ(Json::encode(Value::array()), "[]");
    EXPECT_EQ(Json::encode(Value(std::string("\x01"))), "\"\\u0001\"");
}

TEST(JsonTest, ARawNulByteIsRefusedWhereverItStands) {
    using namespace std::string_literals;
    // Each body has a raw NUL in a different spot: after a complete value, inside a string, alone,
    // and between array items. The first case would look valid to a reader that stopped at the
    // NUL, because it reads as "{}".
    for (const std::string& body : {"{}\0{\"status\":200}"s, "{\"a\":\"x\0y\"}"s, "\0"s, "[1,\0 2]"s}) {
        auto result = Json::decode(body);
        EXPECT_FALSE(result.ok()) << result.value.description();
        EXPECT_NE(result.error.find("NUL"), std::string::npos) << result.error;
        EXPECT_TRUE(result.value.isNil());
    }
    EXPECT_EQ(Json::decode(R"({"a":"x\u0000y"})").value["a"].text(), std::string("x\0y", 3));  // escaped is fine
}

TEST(JsonTest, IntegersUpToTwoToTheSixtyFourKeepTheirExactValue) {
    struct Case {
        const char* text;
        bool large;
        const char* decimal;
    };
    // LLONG_MAX and LLONG_MIN stay ordinary signed integers. Values from 2^63 up to 2^64-1 are
    // flagged isLargeUnsigned, yet still report isInteger.
    for (const Case& c : {Case{"9223372036854775807", false, "9223372036854775807"},
                          Case{"9223372036854775808", true, "9223372036854775808"},
                          Case{"12345678901234567890", true, "12345678901234567890"},
                          Case{"18446744073709551615", true, "18446744073709551615"},
                          Case{"-9223372036854775808", false, "-9223372036854775808"}}) {
        // Each number is wrapped in an array and read back as element 0, so it is decoded as a
        // member of a container as well as a bare value.
        Value v = Json::decode(std::string("[") + c.text + "]").value[0];
        EXPECT_TRUE(v.isInteger()) << c.text;
        EXPECT_EQ(v.isLargeUnsigned(), c.large) << c.text;
        // stringValue and encode both give the exact decimal text, while doubleValue may only be
        // close to it, as std::stod is.
        EXPECT_EQ(v.stringValue(), c.decimal);
        EXPECT_EQ(Json::encode(v), c.decimal);
        EXPECT_DOUBLE_EQ(v.doubleValue(), std::stod(c.text));
    }
    Value big = Json::decode("18446744073709551615").value;
    EXPECT_EQ(big.integerValue(), LLONG_MAX);  // the signed reading saturates, as a text's does
    // The two values differ even though integerValue gives the same number, so equality compares
    // the exact stored value, not the saturated reading.
    EXPECT_NE(big, Value(LLONG_MAX));
    EXPECT_EQ(big, Json::decode("18446744073709551615").value);
    // Beyond 2^64 the parser gives a double: never a clamped integer.
    Value beyond = Json::decode("18446744073709551616").value;
    EXPECT_TRUE(beyond.isDouble());
    EXPECT_DOUBLE_EQ(beyond.doubleValue(), 18446744073709551616.0);
}

TEST(JsonTest, AReplyWithTooManyValuesIsRefusedWithTheDecodersError) {
    // The lambda builds an array of values - 1 items, so the text holds exactly `values` values
    // once the array itself is counted.
    auto document = [](std::size_t values, const char* item) {
        std::string text = "[";
        for (std::size_t i = 0; i + 1 < values; ++i) {
            if (i) text += ',';
            text += item;
        }
        return text + "]";
    };
    for (const char* item : {"0", "{}", "[]", "\"x\"", "{\"a\":1}"}) {
        // For {"a":1} each item costs two values, the object and its member. document(1 + 50) then
        // holds 1 + 50*2 = 101 values, which passes, and document(52) holds 103, which fails.
        std::size_t each = std::string_view(item) == "{\"a\":1}" ? 2 : 1;  // an object and its member
        // For the one-value items, document(101) holds the array plus 100 items, exactly the cap
        // of 101, while document(102) at the next line is one over.
        EXPECT_TRUE(Json::decode(document(1 + 100 / each, item), 101).ok()) << item;  // the array counts too
        auto result = Json::decode(document(2 + 100 / each, item), 101);
        EXPECT_FALSE(result.ok()) << item;
        EXPECT_NE(result.error.find("more than 101 values"), std::string::npos) << result.error;
        EXPECT_TRUE(result.value.isNil());
    }
    // The cap every reply gets: 32 MB of "{}," would otherwise cost gigabytes.
    auto result = Json::decode(document(Json::maxValues + 1, "0"));
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error.find("more than"), std::string::npos) << result.error;
}

TEST(JsonTest, EncodesWhatJsonCannotHoldPlainAndRefusesDeepNesting) {
    EXPECT_EQ(Json::encode(Value("a\\b/\t\r\b\f\x1f")), R"("a\\b/\t\r\b\f\u001f")");
    // NaN and infinity have no JSON form, so each one is written as null.
    EXPECT_EQ(Json::encode(Value::array({std::nan(""), std::numeric_limits<double>::infinity()})), "[null,null]");
    for (const char* text : {"a\\b", "\"\\\"", "\x7f"}) {
        EXPECT_EQ(Json::decode(Json::encode(Value(text))).value, Value(text)) << text;
    }

    auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    // 500 levels of nesting decode, but 5000 fail with an error that mentions depth.
    EXPECT_TRUE(Json::decode(nested(500)).ok());
    auto deep = Json::decode(nested(5000));
    EXPECT_FALSE(deep.ok());
    EXPECT_NE(deep.error.find("deeply"), std::string::npos) << deep.error;
}
