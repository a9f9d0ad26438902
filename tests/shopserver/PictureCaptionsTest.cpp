// The seed's pictures say what they stand for: a goods has one caption wherever it shows (its
// list picture, its gallery, a banner that leads to it), different goods look different, and a
// name the seed does not know keeps the plain drawing.

#include "shopserver/PictureCaptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>

#include "shopserver/Catalogue.h"
#include "shopserver/PictureDrawing.h"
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
    EXPECT_FALSE(captions.forStem("images/avatar-999"));
}

TEST_F(PictureCaptionsTest, AGoodsLooksTheSameWhereverItShowsAndUnlikeOtherGoods) {
    auto drawn = [&](const char* name) { return shop::PictureStore::generate(name, &captions).value_or(""); };
    std::string list = drawn("images/goods-9_750x360.png");
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(drawn("images/banner-2_750x360.png"), list);
    EXPECT_NE(drawn("images/goods-4_750x360.png"), list);
    EXPECT_NE(shop::PictureStore::generate("images/goods-9_750x360.png").value_or(""), list) << "uncaptioned: plain";
}

// A goods' gallery turns through its pictures: each page shows something else, and so does a
// buyer's photo of it.
TEST_F(PictureCaptionsTest, EachPictureOfAGoodsGalleryIsUnlikeTheOthers) {
    for (const kit::Value& goods : catalogue.get("goods").items()) {
        std::vector<std::string> names;
        // Drawn small: the pictures are laid out alike at every size, and small ones draw quickly.
        for (const kit::Value& picture : goods["imagelist"].items()) {
            std::string name = picture["goods_pic"].stringValue();
            names.push_back(name.substr(0, name.rfind('_')) + "_96x96.png");
        }
        std::set<std::string> drawn;
        for (const std::string& name : names) {
            std::string bytes = shop::PictureStore::generate(name, &captions).value_or("");
            ASSERT_FALSE(bytes.empty()) << name;
            EXPECT_TRUE(drawn.insert(bytes).second) << name << " looks like another page of its gallery";
        }
    }
    EXPECT_NE(shop::PictureStore::generate("images/comment-2-1_200x200.png", &captions),
              shop::PictureStore::generate("images/goods-1-1_200x200.png", &captions));
}

namespace {

struct InkBox {
    double left = 1, top = 1, right = 0, bottom = 0;  // shares of the width and height; empty when left > right
    bool empty() const { return left > right; }
};

// Where the words of a picture lie: the pixels that change when its words are left out.
InkBox wordsOf(const shop::PictureCaption& caption, int width, int height) {
    shop::PictureCaption wordless = caption;
    wordless.title.clear();
    wordless.kind.clear();
    wordless.detail.clear();
    wordless.viewName.clear();
    std::vector<std::uint8_t> with = shop::PictureDrawing::draw(caption, width, height);
    std::vector<std::uint8_t> without = shop::PictureDrawing::draw(wordless, width, height);
    InkBox box;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
            int change = 0;
            for (int c = 0; c < 3; ++c) change = std::max(change, std::abs(with[at + c] - without[at + c]));
            if (change < 24) continue;
            box.left = std::min(box.left, static_cast<double>(x) / width);
            box.right = std::max(box.right, (x + 1.0) / width);
            box.top = std::min(box.top, static_cast<double>(y) / height);
            box.bottom = std::max(box.bottom, (y + 1.0) / height);
        }
    }
    return box;
}

}  // namespace

// The words of each kind of picture stay where every place that shows it keeps them: a goods'
// name inside the middle half that a wide row's crop leaves of a square, a video's title inside
// the middle square of its cover and below the play button, a category without words (the screen
// prints its name), a store's mark large enough to read at 25 points, a coupon inside its ticket.
TEST_F(PictureCaptionsTest, WordsStayWhereEveryCropKeepsThem) {
    struct Case {
        const char* stem;
        int width, height;
        InkBox allowed;      // the words lie inside
        double leastHeight;  // and are at least this tall, as a share of the height
    } cases[] = {
        {"images/goods-9", 600, 600, {0.05, 0.25, 0.95, 0.75}, 0.2},
        {"images/goods-23", 750, 500, {0.05, 0.2, 0.95, 0.8}, 0.2},
        {"images/goods-9-2", 750, 750, {0.05, 0.25, 0.95, 0.75}, 0.2},
        {"images/video-1", 640, 360, {(640 - 360) / 2.0 / 640, 0.64, 1 - (640 - 360) / 2.0 / 640, 0.96}, 0.08},
        {"images/video-9", 640, 360, {(640 - 360) / 2.0 / 640, 0.64, 1 - (640 - 360) / 2.0 / 640, 0.96}, 0.08},
        {"images/store-3", 200, 200, {0.1, 0.1, 0.9, 0.9}, 0.4},
        {"images/message-ship", 120, 120, {0.1, 0.1, 0.9, 0.9}, 0.4},
        {"images/coupon-1", 600, 240, {0.03, 0.05, 0.97, 0.95}, 0.3},
        {"images/activity-2", 750, 300, {0.05, 0.05, 0.95, 0.95}, 0.2},
    };
    for (const Case& c : cases) {
        auto caption = captions.forStem(c.stem);
        ASSERT_TRUE(caption) << c.stem;
        InkBox words = wordsOf(*caption, c.width, c.height);
        ASSERT_FALSE(words.empty()) << c.stem;
        EXPECT_GE(words.left, c.allowed.left) << c.stem;
        EXPECT_GE(words.top, c.allowed.top) << c.stem;
        EXPECT_LE(words.right, c.allowed.right) << c.stem;
        EXPECT_LE(words.bottom, c.allowed.bottom) << c.stem;
        EXPECT_GE(words.bottom - words.top, c.leastHeight) << c.stem;
    }
    for (const char* stem : {"images/category-1", "images/category-wide-4"}) {
        auto caption = captions.forStem(stem);
        ASSERT_TRUE(caption) << stem;
        EXPECT_TRUE(wordsOf(*caption, 750, 248).empty()) << stem << " prints the name the screen prints";
    }
}

namespace {

// Where the title of a picture lies: the bands of rows (its lines) and the columns that change
// when it is left out.
struct TitleInk {
    int lines = 0;
    double left = 1, right = 0;  // shares of the width
};

TitleInk titleInkOf(const shop::PictureCaption& caption, int width, int height) {
    shop::PictureCaption titleOnly = caption;
    titleOnly.kind.clear();
    titleOnly.detail.clear();
    titleOnly.viewName.clear();
    shop::PictureCaption wordless = titleOnly;
    wordless.title.clear();
    std::vector<std::uint8_t> with = shop::PictureDrawing::draw(titleOnly, width, height);
    std::vector<std::uint8_t> without = shop::PictureDrawing::draw(wordless, width, height);
    TitleInk ink;
    bool inBand = false;
    for (int y = 0; y < height; ++y) {
        bool inked = false;
        for (int x = 0; x < width; ++x) {
            std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
            if (std::abs(with[at] - without[at]) < 24) continue;
            inked = true;
            ink.left = std::min(ink.left, static_cast<double>(x) / width);
            ink.right = std::max(ink.right, (x + 1.0) / width);
        }
        ink.lines += inked && !inBand;
        inBand = inked;
    }
    return ink;
}

}  // namespace

// A coupon's value is one word: "¥20" is never broken into "¥2" and "0", on the coupon nor on the
// home banner that leads to it; it is made smaller to fit its part of the ticket instead.
TEST_F(PictureCaptionsTest, ACouponsValueStaysOnOneLine) {
    struct Case {
        const char* stem;
        int width, height;
    } cases[] = {
        {"images/banner-5", 750, 360}, {"images/coupon-1", 600, 240}, {"images/coupon-2", 600, 240},
        {"images/coupon-5", 600, 240}, {"images/coupon-1", 120, 48},
    };
    for (const Case& c : cases) {
        auto caption = captions.forStem(c.stem);
        ASSERT_TRUE(caption) << c.stem;
        ASSERT_EQ(caption->style, shop::PictureStyle::Coupon) << c.stem;
        TitleInk value = titleInkOf(*caption, c.width, c.height);
        EXPECT_EQ(value.lines, 1) << c.stem << " " << caption->title;
        // Inside the ticket's left part, before its perforation at 40% of the width.
        EXPECT_GT(value.left, 0.0) << c.stem;
        EXPECT_LT(value.right, 0.4) << c.stem;
    }
}
