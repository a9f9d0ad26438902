// The grid cell for goods and videos: the sold-out badge by stock, the price with and without a
// struck market price, the label before the name, and a reused cell switching between the two.

#include "catalogue/ItemCollectionViewCell.h"

#include <gtest/gtest.h>

#include "core/AppDelegate.h"
#include "core/Palette.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/Make.h"
#include "tests/support/ShopFixture.h"

using kelvora::ItemCollectionViewCell;
using kit::Value;

class ItemCollectionViewCellTest : public ShopFixture {
protected:
    ItemCollectionViewCellTest() {
        // The height is the width times 499/345, so 150 * 499 / 345.0 ≈ 216.96. The double literal
        // keeps the fraction that integer division would drop, and later checks measure against
        // this bounds height.
        cell = kit::make<ItemCollectionViewCell>(kit::Rect(0, 0, 150, 150 * 499 / 345.0));
    }

    // Starts from a record with id, name and price. `set` then adds each extra key or overwrites
    // an existing one, so a case could also replace `goods_price` or `goods_name`.
    static Value goods(std::initializer_list<std::pair<const std::string, Value>> extra) {
        Value record = Value::dictionary({{"goods_id", "101"}, {"goods_name", "纸尿裤"}, {"goods_price", "109.00"}});
        for (const auto& [key, value] : extra) record.set(key, value);
        return record;
    }

    std::shared_ptr<ItemCollectionViewCell> cell;
};

TEST_F(ItemCollectionViewCellTest, SoldOutBadgeFollowsTheStock) {
    struct Case {
        Value stock;
        bool soldOut;
    } cases[] = {{Value("0"), true}, {Value(), true}, {Value("none"), true}, {Value("12"), false}, {Value(3), false}};
    for (const Case& c : cases) {
        cell->configWithGoodsItemCollectionViewCell(goods({{"goods_stock", c.stock}}));
        EXPECT_EQ(cell->noStockImageView()->isHidden(), !c.soldOut) << c.stock.description();
        EXPECT_TRUE(cell->playImage()->isHidden());
        EXPECT_FALSE(cell->priceLabel()->isHidden());
    }
}

TEST_F(ItemCollectionViewCellTest, PriceWithAStruckMarketPriceAndNameWithALabel) {
    // Empty market price and empty label strings count as absent: price and title stay plain text
    // with no attributed text.
    cell->configWithGoodsItemCollectionViewCell(goods({{"goods_marketprice", ""}, {"goods_meal", ""}}));
    EXPECT_EQ(cell->priceLabel()->text(), "¥ 109.00");
    EXPECT_FALSE(cell->priceLabel()->attributedText().has_value());
    EXPECT_EQ(cell->titleLabel()->text(), "纸尿裤");

    cell->configWithGoodsItemCollectionViewCell(goods({{"goods_marketprice", "109.00"}, {"goods_meal", "新品"}}));
    ASSERT_TRUE(cell->priceLabel()->attributedText().has_value());
    const auto& price = *cell->priceLabel()->attributedText();
    // Two spaces separate the price from the market price. The market price is the last run, and
    // only it is struck and grey.
    EXPECT_EQ(price.string(), "¥ 109.00  ¥ 109.00");
    const auto& market = price.runs().back();
    EXPECT_EQ(market.text, "¥ 109.00") << "the second price is struck even when both are the same";
    EXPECT_TRUE(market.attributes.strikethrough);
    EXPECT_EQ(market.attributes.color, kelvora::Palette::grey06());
    EXPECT_FALSE(price.runs().front().attributes.strikethrough);

    ASSERT_TRUE(cell->titleLabel()->attributedText().has_value());
    const auto& title = *cell->titleLabel()->attributedText();
    // The label and the bar form one accent-coloured run ahead of the name, joined as "label |
    // name".
    EXPECT_EQ(title.string(), "新品 | 纸尿裤");
    EXPECT_EQ(title.runs().front().text, "新品 |");
    EXPECT_EQ(title.runs().front().attributes.color, kelvora::Palette::accent());
}

TEST_F(ItemCollectionViewCellTest, AReusedCellSwitchesBetweenVideoAndGoods) {
    double r = kelvora::ratio();
    // A video record is configured first so the following goods call proves that every view shown
    // or hidden by the video is set back.
    cell->configWithVedioItemCollectionViewCell(Value::dictionary({{"video_id", "1"}, {"video_name", "开箱"}, {"video_image", ""}}));
    EXPECT_FALSE(cell->playImage()->isHidden());
    EXPECT_TRUE(cell->priceLabel()->isHidden());
    EXPECT_TRUE(cell->noStockImageView()->isHidden());
    EXPECT_EQ(cell->titleLabel()->text(), "开箱");
    // The title is 100 * ratio tall for a video but 106 * ratio for goods, so switching kind must
    // also re-lay the frames.
    EXPECT_DOUBLE_EQ(cell->titleLabel()->frame().height(), 100 * r);
    EXPECT_EQ(cell->playImage()->frame().center(), cell->goodsImage()->frame().center());

    cell->configWithGoodsItemCollectionViewCell(goods({{"goods_stock", "5"}}));
    EXPECT_TRUE(cell->playImage()->isHidden());
    EXPECT_FALSE(cell->priceLabel()->isHidden());
    EXPECT_EQ(cell->titleLabel()->text(), "纸尿裤");
    EXPECT_DOUBLE_EQ(cell->titleLabel()->frame().height(), 106 * r);
    // The goods image is a 150 × 150 square at the top. The price label ends exactly at the cell's
    // bottom edge, about 216.96 here.
    EXPECT_EQ(cell->goodsImage()->frame(), kit::Rect(0, 0, 150, 150));
    EXPECT_DOUBLE_EQ(cell->priceLabel()->frame().maxY(), cell->bounds().height());
}
