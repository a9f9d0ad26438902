// The seed's pictures say what they stand for: a goods has one caption wherever it shows (its
// list picture, its gallery, a banner that leads to it), different goods look different, and a
// name the seed does not know keeps the plain drawing.

#include "shopserver/PictureCaptions.h"

#include <gtest/gtest.h>

#include "shopserver/Catalogue.h"
#include "shopserver/PictureStore.h"

namespace {

class PictureCaptionsTest : public ::testing::Test {
protected:
    shop::Catalogue catalogue{shop::Catalogue::defaultSeedFolder()};
    shop::PictureCaptions captions{catalogue};
};

}  // namespace

TEST_F(PictureCaptionsTest, EachStemNamesWhatItStandsFor) {
    struct Case {
        const char* stem;
        const char* title;
        const char* kind;
    } cases[] = {
        {"images/goods-9", "飞利浦电动牙刷 声波款", "商品 · 个人护理"},
        {"images/goods-9-2", "飞利浦电动牙刷 声波款", "商品 · 个人护理"},
        {"images/goods-9-desc-1", "飞利浦电动牙刷 声波款", "商品 · 个人护理"},
        {"images/banner-2", "飞利浦电动牙刷 声波款", "商品 · 个人护理"},  // the banner leads to goods 9
        {"images/store-8", "奥克兰牧场", "店铺 · 新西兰 奥克兰"},
        {"images/store-banner-8", "奥克兰牧场", "店铺 · 新西兰 奥克兰"},
        {"images/activity-2", "日本药妆节", "活动"},
    };
    for (const Case& c : cases) {
        auto caption = captions.forStem(c.stem);
        ASSERT_TRUE(caption) << c.stem;
        EXPECT_EQ(caption->title, c.title) << c.stem;
        EXPECT_EQ(caption->kind, c.kind) << c.stem;
    }
    EXPECT_FALSE(captions.forStem("images/goods-999"));
    EXPECT_FALSE(captions.forStem("images/avatar-1"));
}

TEST_F(PictureCaptionsTest, AGoodsLooksTheSameWhereverItShowsAndUnlikeOtherGoods) {
    auto drawn = [&](const char* name) { return shop::PictureStore::generate(name, &captions).value_or(""); };
    std::string list = drawn("images/goods-9_750x360.png");
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(drawn("images/banner-2_750x360.png"), list);
    EXPECT_NE(drawn("images/goods-4_750x360.png"), list);
    EXPECT_NE(shop::PictureStore::generate("images/goods-9_750x360.png").value_or(""), list) << "uncaptioned: plain";
}
