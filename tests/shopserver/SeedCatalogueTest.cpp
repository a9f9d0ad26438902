// The seed catalogue: enough records for every home list, references that lead somewhere, and
// pictures that the server really serves.

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <set>

#include "ShopServerFixture.h"
#include "kit/foundation/Date.h"
#include "shopserver/PictureCaptions.h"

namespace {

using shoptest::Answer;
using shoptest::ShopServerFixture;

// A set, so repeated ids collapse and its size falls below the collection's count.
std::set<std::string> idsOf(const kit::Value& collection, const char* key) {
    std::set<std::string> ids;
    for (const kit::Value& record : collection.items()) ids.insert(record[key].stringValue());
    return ids;
}

// Walks texts, arrays and dictionaries recursively, collecting every text that starts with
// "images/", at any depth.
void collectImages(const kit::Value& value, std::vector<std::string>& found) {
    if (value.isText() && value.text().starts_with("images/")) found.push_back(value.text());
    for (const kit::Value& item : value.items()) collectImages(item, found);
    for (const auto& [key, item] : value.entries()) collectImages(item, found);
}

// The width and height written in a PNG's header.
std::pair<int, int> pngSize(const std::string& bytes) {
    // Reads four bytes at the given offset as a big-endian 32-bit number, as PNG stores its sizes.
    auto word = [&](std::size_t at) {
        return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
               (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
    };
    // After the 8-byte signature come the IHDR chunk's length and type (4 bytes each), so the
    // width starts at byte 16 and the height at byte 20; anything shorter or without the signature
    // gives {0, 0}.
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return {0, 0};
    return {word(16), word(20)};
}

class SeedCatalogueTest : public ShopServerFixture {};

TEST_F(SeedCatalogueTest, HoldsEnoughRecordsForEveryHomeList) {
    const shop::Catalogue& catalogue = server->catalogue();
    // Each row names a collection, the field that identifies its records, and the fewest records
    // it must hold.
    struct Expect {
        const char* collection;
        const char* id;
        std::size_t atLeast;
    } expected[] = {{"goods", "goods_commonid", 30}, {"stores", "store_id", 8},        {"brands", "brand_id", 8},
                    {"categories", "gc_id", 10},     {"banners", "banner_id", 5},       {"videos", "video_id", 12},
                    {"articles", "article_id", 12},  {"activities", "special_id", 8},   {"coupons", "coupon_id", 5},
                    {"video_categories", "vc_id", 4}};
    for (const Expect& e : expected) {
        kit::Value collection = catalogue.get(e.collection);
        EXPECT_GE(collection.count(), e.atLeast) << e.collection;
        EXPECT_EQ(idsOf(collection, e.id).size(), collection.count()) << e.collection << ": ids repeat or are missing";
        EXPECT_EQ(idsOf(collection, e.id).count(""), 0u) << e.collection;
    }
    EXPECT_GE(catalogue.get("home")["feed"].count(), 30u) << "several pages of the home feed";
    EXPECT_EQ(catalogue.find("goods", "goods_commonid", "4")["goods_name"].text(), "资生堂红腰子精华");
    // An empty id must match no record, even though the lookup by field could meet empty values.
    EXPECT_TRUE(catalogue.find("goods", "goods_commonid", "").isNil());
}

TEST_F(SeedCatalogueTest, CouponsAndActivitiesAreDatedAroundTheDayTheShopStarts) {
    const double day = 24 * 3600, now = kit::Date::now();
    // Dates are compared as text; the fixed-width yyyy-MM-dd form sorts in the same order as time.
    const std::string today = kit::Date::format(now, "yyyy-MM-dd");
    for (const kit::Value& coupon : server->catalogue().get("coupons").items()) {
        EXPECT_LE(coupon["coupon_start"].text(), today) << coupon["coupon_id"].text();
        EXPECT_GE(coupon["coupon_end"].text(), today) << coupon["coupon_id"].text();
    }
    // Activities must fall strictly after the day 90 days ago and strictly before tomorrow, i.e.
    // within the last 90 days up to today.
    const std::string dayBeforeFirst = kit::Date::format(now - 90 * day, "yyyy.MM.dd");
    const std::string tomorrow = kit::Date::format(now + day, "yyyy.MM.dd");
    for (const kit::Value& activity : server->catalogue().get("activities").items()) {
        std::string time = activity["time"].text();
        EXPECT_TRUE(std::regex_match(time, std::regex(R"(\d{4}\.\d{2}\.\d{2})"))) << time;
        EXPECT_GT(time, dayBeforeFirst);
        EXPECT_LT(time, tomorrow);
    }
}

TEST_F(SeedCatalogueTest, GoodsReferencesAndVariantsAreConsistent) {
    const shop::Catalogue& catalogue = server->catalogue();
    std::set<std::string> categories = idsOf(catalogue.get("categories"), "gc_id");
    std::set<std::string> brands = idsOf(catalogue.get("brands"), "brand_id");
    std::set<std::string> stores = idsOf(catalogue.get("stores"), "store_id");
    std::set<std::string> variantIds;
    for (const kit::Value& goods : catalogue.get("goods").items()) {
        std::string name = goods["goods_name"].text();
        EXPECT_TRUE(categories.count(goods["gc_id"].text())) << name;
        EXPECT_TRUE(goods["brand_id"].text().empty() || brands.count(goods["brand_id"].text())) << name;
        // A goods record is the shop's own ("self" = "1") exactly when it names no store.
        EXPECT_EQ(goods["self"].text() == "1", goods["store_id"].text().empty()) << name;
        EXPECT_TRUE(goods["store_id"].text().empty() || stores.count(goods["store_id"].text())) << name;
        EXPECT_TRUE(goods["goods_price"].isText() && goods["goods_marketprice"].isText()) << "prices are texts";

        std::set<std::string> values;
        // The number of variants must be the product of the group sizes: 2 colours × 3 sizes gives
        // 6; goods with no spec groups keep the empty product, 1.
        std::size_t combinations = 1;
        for (const kit::Value& group : goods["speclist"].items()) {
            combinations *= group["spec"].count();
            for (const kit::Value& value : group["spec"].items()) values.insert(value["sp_value_id"].text());
        }
        ASSERT_EQ(goods["variants"].count(), combinations) << name << ": one variant per choice";
        for (const kit::Value& variant : goods["variants"].items()) {
            // variantIds lives outside the goods loop, so variant ids must be unique across the
            // whole catalogue, not just within one goods record.
            EXPECT_TRUE(variantIds.insert(variant["goods_id"].text()).second) << name;
            EXPECT_EQ(variant["spec_values"].count(), goods["speclist"].count()) << name;
            for (const kit::Value& chosen : variant["spec_values"].items()) {
                EXPECT_TRUE(values.count(chosen.text())) << name << " value " << chosen.text();
            }
        }
    }
}

TEST_F(SeedCatalogueTest, RoutesOfBannersAndFeedLeadToRecords) {
    const shop::Catalogue& catalogue = server->catalogue();
    // Maps each route type to the ids of its collection, so a link's value can be checked against
    // the records it should lead to.
    std::map<std::string, std::set<std::string>> targets = {
        {"goods", idsOf(catalogue.get("goods"), "goods_commonid")},
        {"store", idsOf(catalogue.get("stores"), "store_id")},
        {"video", idsOf(catalogue.get("videos"), "video_id")},
        {"article", idsOf(catalogue.get("articles"), "article_id")},
        {"activity", idsOf(catalogue.get("activities"), "special_id")},
        {"coupon", idsOf(catalogue.get("coupons"), "coupon_id")}};
    std::vector<kit::Value> links;
    for (const kit::Value& banner : catalogue.get("banners").items()) links.push_back(banner["link"]);
    for (const kit::Value& link : catalogue.get("home")["feed"].items()) links.push_back(link);
    for (const kit::Value& link : links) {
        std::string type = link["type"].text(), value = link["value"].stringValue();
        // URL links point outside the catalogue, so there is no record to look up.
        if (type == "url") continue;
        ASSERT_TRUE(targets.count(type)) << "unknown route type " << type;
        EXPECT_TRUE(targets[type].count(value)) << type << " " << value;
    }
}

TEST_F(SeedCatalogueTest, EveryPictureAddressNamesAServablePicture) {
    std::vector<std::string> images;
    for (const std::string& name : server->catalogue().names()) collectImages(server->catalogue().get(name), images);
    ASSERT_GT(images.size(), 100u);
    // A servable name is a path, an underscore, a width and height of one to four digits each, and
    // ".png".
    const std::regex servable(R"(images/[A-Za-z0-9_./-]+_[0-9]{1,4}x[0-9]{1,4}\.png)");
    for (const std::string& image : images) {
        EXPECT_TRUE(std::regex_match(image, servable)) << image;
        // substr(7) drops the leading "images/", leaving the name the picture store validates.
        EXPECT_TRUE(shop::PictureStore::isValidName(image.substr(7))) << image;
    }
}

// Every picture the seed names is drawn as what it stands for, never as the plain wash kept for
// names nothing describes.
TEST_F(SeedCatalogueTest, EverySeedPictureShowsWhatItStandsFor) {
    std::vector<std::string> images;
    for (const std::string& name : server->catalogue().names()) collectImages(server->catalogue().get(name), images);
    shop::PictureCaptions captions(server->catalogue());
    for (const std::string& image : images) {
        // The stem is everything before the last underscore, e.g. "images/goods-4_600x600.png"
        // gives "images/goods-4".
        std::string stem = image.substr(0, image.rfind('_'));
        EXPECT_TRUE(captions.forStem(stem)) << image;
    }
}

TEST_F(SeedCatalogueTest, PicturesAreServedWithTheSizeInTheirName) {
    for (auto [path, width, height] : {std::tuple{"/images/banner-1_750x360.png", 750, 360},
                                       std::tuple{"/images/activity-3_750x300.png", 750, 300},
                                       std::tuple{"/images/goods-4_600x600.png", 600, 600}}) {
        Answer answer = getPath(path);
        ASSERT_EQ(answer.httpStatus, 200) << path;
        EXPECT_EQ(answer.contentType, "image/png") << path;
        EXPECT_EQ(pngSize(answer.body), std::make_pair(width, height)) << path;
    }
    // Two names of the same size must still give different bytes.
    EXPECT_NE(getPath("/images/goods-1_600x600.png").body, getPath("/images/goods-2_600x600.png").body)
        << "different names look different";
}

TEST_F(SeedCatalogueTest, UnknownOrUnsafePictureNamesAreNotFound) {
    // These cover a name with no size, a very large and a zero size, a climb out of the folder
    // both plain and percent-encoded, and an encoded NUL byte.
    for (const char* path : {"/images/nothing.png", "/images/huge_5000x5000.png", "/images/flat_0x10.png",
                             "/images/../seed/goods.json", "/images/%2e%2e/x_10x10.png", "/images/a%00_10x10.png"}) {
        EXPECT_EQ(getPath(path).httpStatus, 404) << path;
    }
}

TEST_F(SeedCatalogueTest, StoredPicturesAreServedAsStored) {
    // A stored picture is given back with its own content type and bytes rather than drawn from
    // its name.
    server->pictures().put("uploads/avatar-1.jpg", {"image/jpeg", std::string("\xff\xd8\xff\xe0 jpeg", 9)});
    Answer answer = getPath("/images/uploads/avatar-1.jpg");
    EXPECT_EQ(answer.httpStatus, 200);
    EXPECT_EQ(answer.contentType, "image/jpeg");
    EXPECT_EQ(answer.body, std::string("\xff\xd8\xff\xe0 jpeg", 9));
}

TEST_F(SeedCatalogueTest, AnswersMakeSeedPicturePathsAbsolute) {
    // A test-only action that passes the banners through expandImages, so the test sees what
    // answers do to the catalogue's relative paths.
    server->registry().addAction("test.banners", [](shop::Request& request) {
        return shop::Reply::success().list(request.expandImages(request.catalogue().get("banners")));
    });
    kit::Value banners = get({{"c", "test.banners"}}).json["list"];
    ASSERT_EQ(banners.count(), 5u);
    EXPECT_EQ(banners[0]["image"].text(), server->baseAddress() + "images/banner-1_750x360.png");
    EXPECT_EQ(banners[0]["link"]["type"].text(), "activity") << "other texts stay";
    EXPECT_EQ(server->catalogue().get("banners")[0]["image"].text(), "images/banner-1_750x360.png")
        << "the catalogue itself keeps relative paths";
    std::string address = banners[1]["image"].text();
    // The expanded address, with the base address cut off, must still name a picture the server
    // serves.
    EXPECT_EQ(getPath("/" + address.substr(server->baseAddress().size())).httpStatus, 200) << address;
}

}  // namespace
