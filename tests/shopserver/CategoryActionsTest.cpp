// The category tree and, for a category's filter, its brands and attribute groups.

#include <set>

#include "ShopServerFixture.h"

namespace {

class CategoryActionsTest : public shoptest::ShopServerFixture {};

TEST_F(CategoryActionsTest, TreeOfCategoriesWithSubCategories) {
    // The top level of the tree must hold exactly as many entries as the seed has categories, so a
    // top category that is dropped or listed twice fails here.
    kit::Value list = get({{"c", "goods.getGoodCate"}}).json["list"];
    ASSERT_EQ(list.count(), server->catalogue().get("categories").count());
    for (const kit::Value& category : list.items()) {
        EXPECT_FALSE(category["gcid"].text().empty());
        EXPECT_FALSE(category["gc_name"].text().empty());
        // rfind from position 0 can only match at the very start, so this checks that the picture
        // link is built on the running local server's base, not merely that it contains it.
        EXPECT_EQ(category["gc_pic"].text().rfind("http://127.0.0.1:", 0), 0u);
        // ASSERT stops this test before the sub-category loop when a category has fewer than two
        // sub-categories, and the streamed name says which category it was.
        ASSERT_GE(category["detailcate"].count(), 2u) << category["gc_name"].text();
        for (const kit::Value& sub : category["detailcate"].items()) {
            EXPECT_FALSE(sub["gcid"].text().empty());
            EXPECT_FALSE(sub["gc_name"].text().empty());
        }
    }
}

TEST_F(CategoryActionsTest, BrandsOfACategoryOnceEachWithLatinAndChineseNames) {
    kit::Value brands = get({{"c", "goods.getBrand"}, {"gcid", "1"}}).json["list"];
    std::set<std::string> ids, names;
    for (const kit::Value& brand : brands.items()) {
        ids.insert(brand["brand_id"].text());
        names.insert(brand["brand_name"].text());
    }
    // Comparing the number of distinct ids with the list length catches a brand that is listed
    // twice: for example, 9 rows with only 8 ids fails.
    EXPECT_EQ(ids.size(), brands.count());
    EXPECT_GE(ids.size(), 8u);
    for (const char* name : {"Nordika", "贝舒", "3Leaf三叶", "花王"}) EXPECT_TRUE(names.count(name)) << name;
    // A brand that belongs only to another category must be absent, so the list is narrowed by
    // gcid rather than being every brand.
    EXPECT_FALSE(names.count("亚瑟士")) << "a brand of another category";
    // Category 101 is a sub-category, and its own brand list has exactly two entries in the seed.
    EXPECT_EQ(get({{"c", "goods.getBrand"}, {"gcid", "101"}}).json["list"].count(), 2u) << "a sub-category's brands";
}

TEST_F(CategoryActionsTest, AttributeGroupsHoldTheValuesTheCategoryHas) {
    kit::Value groups = get({{"c", "goods.getColligate"}, {"gcid", "1"}}).json["list"];
    ASSERT_EQ(groups.count(), 3u);
    // Only the first group is checked by name and value count, so the order of the groups is part
    // of the expected answer.
    EXPECT_EQ(groups[0]["sname"].text(), "适用年龄");
    EXPECT_EQ(groups[0]["svalue"].count(), 4u);
    for (const kit::Value& group : groups.items()) {
        EXPECT_FALSE(group["sid"].text().empty());
        for (const kit::Value& value : group["svalue"].items()) {
            EXPECT_FALSE(value["zid"].text().empty());
            EXPECT_FALSE(value["zname"].text().empty());
        }
    }
    // Category 10 has just one group, and that group has two values, so groups and values are both
    // narrowed to what the category's goods carry.
    kit::Value drinks = get({{"c", "goods.getColligate"}, {"gcid", "10"}}).json["list"];
    ASSERT_EQ(drinks.count(), 1u) << "only the origin group serves drinks";
    EXPECT_EQ(drinks[0]["svalue"].count(), 2u) << "France and Germany only";
    // A gcid that is not a number answers an empty list.
    EXPECT_EQ(get({{"c", "goods.getColligate"}, {"gcid", "nope"}}).json["list"].count(), 0u);
}

}  // namespace
