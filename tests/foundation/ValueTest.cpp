/*
 * Tests kit::Value, which holds text, numbers, booleans, null, nil, arrays, dictionaries or shared
 * objects. Its readings do not throw: text is read from its leading number or word, and containers
 * and null read as zero, false or empty. Copies share container storage unless copy() is called,
 * dictionaries keep their keys sorted, and setting nil removes an entry.
 */
#include "kit/foundation/Value.h"

#include <gtest/gtest.h>

#include <climits>

using kit::Value;

// One text and what each numeric and boolean reading of it must give.
struct TextReading {
    const char* text;
    int intValue;
    long long integerValue;
    double doubleValue;
    bool boolValue;
};

TEST(ValueTest, ReadsTextsTheWayThePlatformDoes) {
    // Integer readings skip spaces, take an optional sign and digits, and stop at any other
    // character, so "0.5" is 0 as an int but 0.5 as a double. Readings past the type's range
    // clamp, so 99999999999 gives INT_MAX as an int but exact as a long long. boolValue is true
    // for texts starting with Y, y or t, or whose integer reading is nonzero.
    const TextReading cases[] = {
        {"12abc", 12, 12, 12.0, true},
        {"  -3", -3, -3, -3.0, true},
        {"abc", 0, 0, 0.0, false},
        {"0.5", 0, 0, 0.5, false},
        {"YES", 0, 0, 0.0, true},
        {"yes", 0, 0, 0.0, true},
        {"Y", 0, 0, 0.0, true},
        {"t", 0, 0, 0.0, true},
        {"1", 1, 1, 1.0, true},
        {"007", 7, 7, 7.0, true},
        {"NO", 0, 0, 0.0, false},
        {"0", 0, 0, 0.0, false},
        {"", 0, 0, 0.0, false},
        {"-0", 0, 0, 0.0, false},
        {"+5.25kg", 5, 5, 5.25, true},
        {"1e3", 1, 1, 1000.0, true},
        {".5", 0, 0, 0.5, false},
        {"99999999999", INT_MAX, 99999999999LL, 99999999999.0, true},
        {"-99999999999", INT_MIN, -99999999999LL, -99999999999.0, true},
        {"99999999999999999999999", INT_MAX, LLONG_MAX, 1e23, true},
    };
    for (const auto& c : cases) {
        Value v(c.text);
        EXPECT_EQ(v.intValue(), c.intValue) << c.text;
        EXPECT_EQ(v.integerValue(), c.integerValue) << c.text;
        EXPECT_DOUBLE_EQ(v.doubleValue(), c.doubleValue) << c.text;
        EXPECT_EQ(v.boolValue(), c.boolValue) << c.text;
        EXPECT_EQ(v.stringValue(), c.text);
    }
}

TEST(ValueTest, ReadsNumbersNullAndContainersWithoutThrowing) {
    // Doubles are cut toward zero when read as integers, and 1e300 clamps to INT_MAX.
    EXPECT_EQ(Value(2.9).intValue(), 2);
    EXPECT_EQ(Value(-2.9).integerValue(), -2);
    EXPECT_EQ(Value(1e300).intValue(), INT_MAX);
    EXPECT_EQ(Value(12).stringValue(), "12");
    EXPECT_EQ(Value(0.5).stringValue(), "0.5");
    // Whole doubles print without a decimal point, and true prints as 1.
    EXPECT_EQ(Value(3.0).stringValue(), "3");
    EXPECT_EQ(Value(true).stringValue(), "1");
    EXPECT_TRUE(Value(true).boolValue());
    EXPECT_FALSE(Value(0.0).boolValue());

    for (const Value& v : {Value(), Value::null(), Value::array({1, 2}), Value::dictionary({{"a", 1}})}) {
        EXPECT_EQ(v.intValue(), 0);
        EXPECT_EQ(v.doubleValue(), 0.0);
        EXPECT_FALSE(v.boolValue());
        EXPECT_EQ(v.stringValue(), "");
        EXPECT_TRUE(v["missing"].isNil());
        EXPECT_TRUE(v[99].isNil());
    }
    // null is absent but not nil, and it still converts to false.
    EXPECT_TRUE(Value::null().isAbsent());
    EXPECT_FALSE(Value::null().isNil());
    EXPECT_FALSE(static_cast<bool>(Value::null()));
}

TEST(ValueTest, ContainersAreSharedByReferenceAndCopiedOnlyOnRequest) {
    Value inner = Value::array({"a"});
    Value outer = Value::dictionary({{"list", inner}, {"n", 1}});
    Value alias = outer;
    // outer and alias share one dictionary, and reading "list" returns the same array that inner
    // holds, so both edits show through every name.
    outer["list"].append("b");  // reading a nested container hands out the same storage
    alias.set("n", 2);
    EXPECT_EQ(inner.count(), 2u);
    EXPECT_EQ(outer["n"].intValue(), 2);

    // copy() is deep: the nested array is duplicated too, so appending "c" leaves inner at two
    // entries.
    Value copy = outer.copy();
    copy["list"].append("c");
    copy.set("n", 3);
    EXPECT_EQ(inner.count(), 2u);
    EXPECT_EQ(outer["n"].intValue(), 2);
    EXPECT_EQ(copy["list"].count(), 3u);
    EXPECT_FALSE(copy.sameStorage(outer));
    EXPECT_NE(copy, outer);
    copy["list"].removeAt(2);
    copy.set("n", 2);
    EXPECT_EQ(copy, outer);
}

TEST(ValueTest, DictionariesKeepKeysSortedAndNilRemoves) {
    Value d = Value::dictionary();
    d.set("token", "x");
    d.set("c", "goods.getGoodDetail");
    d.set("client", "1");
    EXPECT_EQ(d.keys(), (std::vector<std::string>{"c", "client", "token"}));
    d.set("token", Value());
    EXPECT_FALSE(d.has("token"));
    EXPECT_EQ(d.count(), 2u);
}

TEST(ValueTest, EqualityComparesNumbersByValueButNeverTextWithNumber) {
    EXPECT_EQ(Value(1), Value(1.0));
    EXPECT_NE(Value(1), Value("1"));
    EXPECT_EQ(Value::array({1, "a", Value::null()}), Value::array({1.0, "a", Value::null()}));
    EXPECT_NE(Value(), Value::null());
}

TEST(ValueTest, ArrayEditsStayInRange) {
    Value a = Value::array({1, 2, 3});
    // An insert past the end appends, so 4 lands last, and a removeAt past the end removes
    // nothing.
    a.insert(99, 4);
    a.removeAt(99);
    a.replaceAt(0, "x");
    EXPECT_EQ(a, Value::array({"x", 2, 3, 4}));
    Value text("not a container");
    // Container edits on a text value do nothing.
    text.append(1);
    text.set("k", 1);
    EXPECT_EQ(text.count(), 0u);
}

struct Model : kit::Object {
    int id = 7;
};

TEST(ValueTest, CarriesObjects) {
    auto model = std::make_shared<Model>();
    Value v(model);
    EXPECT_TRUE(v.isObject());
    ASSERT_NE(v.objectAs<Model>(), nullptr);
    EXPECT_EQ(v.objectAs<Model>()->id, 7);
    EXPECT_EQ(v.stringValue(), "");
    // An empty shared pointer makes a nil value, not an object.
    EXPECT_TRUE(Value(std::shared_ptr<Model>()).isNil());
}

// A description for a log line stops soon after its limit, so a huge list is never described
// whole; within the limit it is the full description.
TEST(ValueTest, DescriptionWithALimitStopsSoonAfterIt) {
    Value record = Value::dictionary({{"name", "x"}, {"list", Value::array({1, Value::null(), Value()})}});
    EXPECT_EQ(record.description(), "{list = (1, <null>, (nil)); name = x}");
    EXPECT_EQ(record.description(1000), record.description());

    // 200000 one-entry dictionaries make the full description long enough to show the cut. The
    // text cut at 100 matches the first 100 characters of the whole and runs under 20 past the
    // limit.
    Value::ArrayStorage many(200000, Value::dictionary({{"a", 1}}));
    Value huge = Value::fromArray(std::move(many));
    std::string whole = huge.description();
    std::string cut = huge.description(100);
    EXPECT_GT(cut.size(), 100u);
    EXPECT_LT(cut.size(), 120u);
    EXPECT_EQ(cut.substr(0, 100), whole.substr(0, 100));
}
