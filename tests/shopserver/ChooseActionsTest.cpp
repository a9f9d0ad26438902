// goods.getAllChoose and search.getHotKeyword as the lists and the search sheet read them: pages
// of a fixed size with neither gaps nor repeats, each sort in both directions, keywords matched
// literally, a brand, price and attribute filter together, and the store and video searches.

#include <algorithm>
#include <functional>
#include <set>

#include "ShopServerFixture.h"
#include "shopserver/actions/GoodsQuery.h"

namespace {

using Params = std::multimap<std::string, std::string>;

// "2016-07-01" as 20160701.
double dateNumber(std::string date) {
    // Removing the dashes leaves digits that parse as a single number, so later dates compare
    // larger: for example, 2016-12-31 becomes 20161231, which is above 20160701.
    std::erase(date, '-');
    return kit::Value(date).doubleValue();
}

class ChooseActionsTest : public shoptest::ShopServerFixture {
protected:
    // Adds the action name and fails the current test without stopping it when the status is not
    // 200, streaming the raw body; the rows are returned either way.
    kit::Value list(Params params) {
        params.emplace("c", "goods.getAllChoose");
        shoptest::Answer answer = get(params);
        EXPECT_EQ(answer.json["status"].intValue(), 200) << answer.body;
        return answer.json["list"];
    }

    // Every page of a goods list until an empty one, in order.
    std::vector<kit::Value> allPages(Params params) {
        std::vector<kit::Value> goods;
        // cate 1 selects goods (the store and video tests use 3 and 2), so allPages only ever
        // walks goods lists.
        params.emplace("cate", "1");
        // The bound of 19 pages stops the loop if the server never answers an empty page; category
        // 1's 25 goods end the walk well before that.
        for (int page = 1; page < 20; ++page) {
            // Each page works on a fresh copy, so the multimap never holds two page entries.
            Params asked = params;
            asked.emplace("page", std::to_string(page));
            kit::Value rows = list(asked);
            // Every page, including the last partial one, must fit within the page size.
            EXPECT_LE(rows.count(), std::size_t(shop::GoodsQuery::kPageSize));
            if (rows.count() == 0) break;
            for (const kit::Value& row : rows.items()) goods.push_back(row);
        }
        return goods;
    }

    // The family of a listed goods in the seed.
    kit::Value seedOf(const kit::Value& row) {
        // A listed row is matched to its seed family by the first variant's goods_id; a row that
        // matches nothing yields an empty Value.
        for (const kit::Value& goods : server->catalogue().get("goods").items()) {
            if (goods["variants"][0]["goods_id"].text() == row["goods_id"].text()) return goods;
        }
        return {};
    }

    std::set<std::string> idsOf(const std::vector<kit::Value>& rows) {
        std::set<std::string> ids;
        for (const kit::Value& row : rows) ids.insert(row["goods_id"].text());
        return ids;
    }

    // The seed's goods of category 1 that pass a test, by listed identifier.
    std::set<std::string> seedIds(const std::function<bool(const kit::Value&)>& keep) {
        std::set<std::string> ids;
        for (const kit::Value& goods : server->catalogue().get("goods").items()) {
            // Only category 1 is kept, so the set lines up with lists asked for gcid 1.
            if (goods["gc_id"].text() == "1" && keep(goods)) ids.insert(goods["variants"][0]["goods_id"].text());
        }
        return ids;
    }
};

TEST_F(ChooseActionsTest, ACategoryPagesToItsEndWithoutGapsOrRepeats) {
    for (const char* type : {"", "3"}) {
        Params params{{"gcid", "1"}};
        // The first pass is unsorted and the second sorts by price with value 1, so paging must
        // hold up under an ordering too.
        if (*type) params.insert({{"type", type}, {"value", "1"}});
        std::vector<kit::Value> goods = allPages(params);
        // More than two full pages means at least three pages, so the walk crosses at least two
        // page boundaries where a gap or a repeat could appear.
        EXPECT_GT(goods.size(), 2u * shop::GoodsQuery::kPageSize) << "more than two pages";
        EXPECT_EQ(idsOf(goods).size(), goods.size()) << "no goods twice";
        // Set equality fails both on a seed goods that is never listed and on a listed goods that
        // is not in the category.
        EXPECT_EQ(idsOf(goods), seedIds([](const kit::Value&) { return true; })) << "every goods of the category";
    }
    kit::Value record = list({{"gcid", "1"}, {"cate", "1"}, {"page", "1"}})[0];
    // Every field must be JSON text, numbers included.
    for (const char* key : {"goods_id", "goods_name", "goods_image", "goods_price", "goods_marketprice", "goods_stock"}) {
        EXPECT_TRUE(record[key].isText()) << key;
    }
    EXPECT_EQ(record["goods_image"].text().rfind("http://127.0.0.1:", 0), 0u);
}

TEST_F(ChooseActionsTest, EachSortOrdersBothWays) {
    // Each sort type is paired with the seed value it orders by; type 2 orders by price divided by
    // market price.
    struct Sort {
        const char* type;
        std::function<double(const kit::Value&)> measure;
    } sorts[] = {
        {"1", [](const kit::Value& g) { return dateNumber(g["goods_addtime"].text()); }},
        {"2", [](const kit::Value& g) { return g["goods_price"].doubleValue() / g["goods_marketprice"].doubleValue(); }},
        {"3", [](const kit::Value& g) { return g["goods_price"].doubleValue(); }},
        {"4", [](const kit::Value& g) { return g["goods_salenum"].doubleValue(); }},
    };
    for (const Sort& sort : sorts) {
        for (const char* value : {"0", "1"}) {
            std::vector<double> measures;
            for (const kit::Value& row : allPages({{"gcid", "1"}, {"type", sort.type}, {"value", value}})) {
                // The sort keys come from the seed through seedOf, not from the listed row, so
                // fields the list does not carry, such as the add time and the sales count, can
                // still be checked.
                measures.push_back(sort.measure(seedOf(row)));
            }
            // All 25 goods of category 1 must come back under every sort and direction.
            ASSERT_EQ(measures.size(), 25u) << sort.type;
            // Value 1 is expected in descending order; reversing it lets a single ascending
            // is_sorted check cover both directions.
            if (std::string(value) == "1") std::reverse(measures.begin(), measures.end());
            EXPECT_TRUE(std::is_sorted(measures.begin(), measures.end())) << "type " << sort.type << " value " << value;
            // is_sorted also passes when every key is equal, so requiring front below back shows
            // that the seed's keys differ and that the direction was really applied.
            EXPECT_LT(measures.front(), measures.back()) << "the seed tells the directions apart";
        }
    }
}

TEST_F(ChooseActionsTest, KeywordsMatchLiterallyAndAnEmptyOneFindsNothing) {
    struct Case {
        const char* keyword;
        std::size_t atLeast;
        std::size_t atMost;
    } cases[] = {
        {"奶粉", 4, 10}, {"nordika", 3, 10},  // brand names too, any letter case
        {"%", 0, 0},     {"_", 0, 0},     {"\\", 0, 0}, {"' OR '1'='1", 0, 0}, {"\"); DROP TABLE users; --", 0, 0},
        {"", 0, 0},
    };
    // The first two cases need matches, the second with a letter case different from the brand's.
    // Every other case must match nothing, which shows that % and _ are not wildcards, a backslash
    // is not an escape, quotes do not change the query, and an empty keyword is not a match-all.
    for (const Case& c : cases) {
        kit::Value rows = list({{"keyword", c.keyword}, {"cate", "1"}, {"page", "1"}});
        EXPECT_GE(rows.count(), c.atLeast) << c.keyword;
        EXPECT_LE(rows.count(), c.atMost) << c.keyword;
    }
    // This query has no page parameter, and each row it returns must have the keyword itself in
    // its name.
    kit::Value milk = list({{"keyword", "奶粉"}, {"cate", "1"}});
    for (const kit::Value& row : milk.items()) {
        EXPECT_NE(row["goods_name"].text().find("奶粉"), std::string::npos);
    }
    // A later action still answering 200 is the check the streamed message relies on: the users
    // table is still in place after the DROP TABLE keyword.
    EXPECT_EQ(get({{"c", "token.index"}}).json["status"].intValue(), 200) << "the users table is still there";
}

TEST_F(ChooseActionsTest, BrandPriceAndAttributeFilterTogether) {
    const std::string brand = "13", zid = "16";  // Mamiyo; "单件装"
    // The expected set applies the same filter to the seed: the brand matches, the price lies in
    // 50 to 300 with both ends included, and value 16 is among attr_values.
    auto expected = seedIds([&](const kit::Value& g) {
        bool hasValue = false;
        for (const kit::Value& v : g["attr_values"].items()) hasValue |= v.text() == zid;
        double price = g["goods_price"].doubleValue();
        return g["brand_id"].text() == brand && price >= 50 && price <= 300 && hasValue;
    });
    ASSERT_GE(expected.size(), 1u);
    // zhid carries the attribute filter as a JSON array of sid and zid pairs, written with
    // newlines and indentation, so the server has to accept whitespace inside it.
    std::string zhid = "[\n  {\n    \"sid\" : \"3\",\n    \"zid\" : \"" + zid + "\"\n  }\n]";
    std::vector<kit::Value> found = allPages({{"gcid", "1"}, {"brand", brand}, {"pmin", "50"}, {"pmax", "300"}, {"zhid", zhid}});
    EXPECT_EQ(idsOf(found), expected);
    // The combined result must be strictly smaller than the brand alone, so the price and
    // attribute parts really remove goods.
    EXPECT_LT(expected.size(), seedIds([&](const kit::Value& g) { return g["brand_id"].text() == brand; }).size())
        << "each part of the filter narrows";

    // Filter values that cannot be read filter by nothing.
    std::size_t everything = allPages({{"gcid", "1"}}).size();
    // A truncated zhid, a pmin that is not a number, an empty pmax, an empty array and an empty
    // brand each leave the count equal to the unfiltered walk.
    EXPECT_EQ(allPages({{"gcid", "1"}, {"zhid", "[{\"sid\": "}, {"pmin", "abc"}, {"pmax", ""}}).size(), everything);
    EXPECT_EQ(allPages({{"gcid", "1"}, {"zhid", "[]"}, {"brand", ""}}).size(), everything);
}

TEST_F(ChooseActionsTest, ThePriceBoundsKeepTheGoodsAtExactlyThatPrice) {
    const std::vector<kit::Value> all = allPages({{"gcid", "1"}});
    ASSERT_FALSE(all.empty());
    const kit::Value& some = all[all.size() / 2];
    // The price is sent back as the exact text the list printed. The expected set compares
    // numbers, so every seed goods at that price, not only this one, must be kept by the two
    // inclusive bounds.
    const std::string price = some["goods_price"].text();
    auto expected = seedIds([&](const kit::Value& g) { return g["goods_price"].doubleValue() == some["goods_price"].doubleValue(); });
    EXPECT_EQ(idsOf(allPages({{"gcid", "1"}, {"pmin", price}, {"pmax", price}})), expected) << "at " << price;
}

TEST_F(ChooseActionsTest, StoresAndVideosMatchTheirNames) {
    kit::Value stores = list({{"keyword", "东京"}, {"cate", "3"}, {"page", "1"}});
    // Exactly one store matches, and page 2 is empty, so store paging ends after its only result.
    ASSERT_EQ(stores.count(), 1u);
    EXPECT_EQ(stores[0]["store_name"].text(), "东京优选馆");
    EXPECT_EQ(stores[0]["area_info"].text(), "日本 东京");
    for (const char* key : {"store_id", "store_avatar", "store_collect"}) EXPECT_FALSE(stores[0][key].text().empty()) << key;
    EXPECT_EQ(list({{"keyword", "东京"}, {"cate", "3"}, {"page", "2"}}).count(), 0u);

    // cate 2 searches videos by name, and the video picture must also be built on the local
    // server's base.
    kit::Value videos = list({{"keyword", "面膜"}, {"cate", "2"}, {"page", "1"}});
    ASSERT_GE(videos.count(), 1u);
    EXPECT_NE(videos[0]["video_name"].text().find("面膜"), std::string::npos);
    EXPECT_EQ(videos[0]["video_image"].text().rfind("http://127.0.0.1:", 0), 0u);
    // An empty keyword finds no videos either, even without a page parameter.
    EXPECT_EQ(list({{"keyword", ""}, {"cate", "2"}}).count(), 0u);
}

TEST_F(ChooseActionsTest, HotKeywordsByKind) {
    for (const char* type : {"1", "2", "3"}) {
        kit::Value words = get({{"c", "search.getHotKeyword"}, {"type", type}}).json["list"];
        // Kinds 1 to 3 each have at least three keywords, and each keyword is plain text rather
        // than an object.
        EXPECT_GE(words.count(), 3u) << type;
        for (const kit::Value& word : words.items()) EXPECT_TRUE(word.isText());
    }
    // An unknown kind answers an empty list.
    EXPECT_EQ(get({{"c", "search.getHotKeyword"}, {"type", "9"}}).json["list"].count(), 0u);
}

TEST(GoodsQueryPriceBound, ReadsPlainDecimalsOnly) {
    EXPECT_EQ(shop::GoodsQuery::priceBound("50"), 50.0);
    EXPECT_EQ(shop::GoodsQuery::priceBound("99.5"), 99.5);
    // priceBound answers an optional. It is empty for blank text, letters, a unit suffix, a
    // leading space, a value that overflows a double, and nan.
    for (const char* text : {"", "abc", "50元", " 50", "1e999", "nan"}) EXPECT_FALSE(shop::GoodsQuery::priceBound(text)) << text;
}

}  // namespace
