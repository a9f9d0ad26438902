// The video page's rows on their own: the header's room for pictures, brand and comments, the
// full-screen pager of its pictures, the comment rows' heights and reuse, and the goods grid's
// struck market price.

#include <gtest/gtest.h>

#include "core/AppDelegate.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/Make.h"
#include "kit/ui/PageControl.h"
#include "kit/ui/Screen.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/Touch.h"
#include "kit/ui/Window.h"
#include "media/FooterCollectionViewCell.h"
#include "media/NewHeaderDetailTableViewCell.h"
#include "media/NewSABaseHeaderDetailFrame.h"
#include "media/VideoGoodsCommentItem.h"
#include "media/VideoGoodsCommentTableViewCell.h"
#include "tests/support/ShopFixture.h"

using namespace kelvora;
using kit::Value;

namespace {

// Builds URLs from the kind and the index; pictures(2, "big"), for example, gives big0.jpg and
// big1.jpg under the same host.
Value pictures(int count, const std::string& kind) {
    Value list = Value::array();
    for (int i = 0; i < count; ++i) list.append("http://127.0.0.1:1/" + kind + std::to_string(i) + ".jpg");
    return list;
}

// A header frame with the given number of small and big pictures and a brand text, plus a goods
// comment only when comments is true; setStatus works out the rects the tests read.
std::shared_ptr<NewSABaseHeaderDetailFrame> headerFrame(int pictureCount, bool comments) {
    auto model = std::make_shared<NewHeaderDetailModel>();
    model->title = "标题";
    model->content = "说明";
    model->smallPs = pictures(pictureCount, "small");
    model->bigPs = pictures(pictureCount, "big");
    model->brandContent = "品牌介绍";
    if (comments) model->goodsCommnet = "商品评价";
    auto frame = std::make_shared<NewSABaseHeaderDetailFrame>();
    frame->setStatus(model);
    return frame;
}

class VideoPageRowsTest : public ShopFixture {};

}  // namespace

TEST_F(VideoPageRowsTest, TheHeaderMakesRoomForItsPicturesItsBrandAndItsComments) {
    // side and gap are read from the frame itself, so the cases follow its picture grid.
    const double r = ratio(), side = NewSABaseHeaderDetailFrame::pictureSide(), gap = NewSABaseHeaderDetailFrame::pictureGap();
    struct Case {
        int pictures;
        bool comments;
        double picturesHeight;
    } cases[] = {{0, false, 0}, {3, false, gap + side}, {4, true, gap + 2 * side}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pictures);
        auto frame = headerFrame(c.pictures, c.comments);
        EXPECT_EQ(frame->Pcount(), c.pictures);
        EXPECT_DOUBLE_EQ(frame->goodsRect().height(), c.picturesHeight);
        // The brand block starts 80 scaled points below the pictures, whatever their count.
        EXPECT_DOUBLE_EQ(frame->brandRect().minY(), frame->goodsRect().maxY() + 80 * r);
        if (c.comments) {
            // With comments, the comment block sits 80 scaled points below the brand text and the
            // cell ends 30 scaled points below it; without comments, the comment rect is empty and
            // the cell ends below the brand text.
            EXPECT_DOUBLE_EQ(frame->brandCommentRect().minY(), frame->brandContentRect().maxY() + 80 * r);
            EXPECT_DOUBLE_EQ(frame->cellHeight(), frame->brandCommentRect().maxY() + 30 * r);
        } else {
            EXPECT_EQ(frame->brandCommentRect(), kit::Rect{});
            EXPECT_DOUBLE_EQ(frame->cellHeight(), frame->brandContentRect().maxY() + 30 * r);
        }
    }

    // Laid out in a cell, the same four-picture frame gives one view per picture inside goodsV.
    auto cell = kit::make<NewHeaderDetailTableViewCell>();
    cell->setCellFrame(headerFrame(4, false));
    ASSERT_EQ(cell->goodsV()->subviews().size(), 4u);
    kit::Rect fourth = cell->goodsV()->subviews()[3]->frame();
    EXPECT_DOUBLE_EQ(fourth.minX(), 0) << "the fourth picture starts the second row";
    EXPECT_DOUBLE_EQ(fourth.minY(), side + gap);
}

TEST_F(VideoPageRowsTest, APictureTapOpensThePagerAtThatPicture) {
    auto cell = kit::make<NewHeaderDetailTableViewCell>();
    cell->setCellFrame(headerFrame(3, false));
    window->addSubview(cell);
    auto third = std::dynamic_pointer_cast<kit::Button>(cell->goodsV()->subviews()[2]);
    ASSERT_TRUE(third);
    // The button's touch-up opens the pager at that picture's index, so picture 2 shows at an
    // offset of two screen widths.
    third->sendActions(kit::ControlEvent::TouchUpInside);
    ASSERT_TRUE(cell->scrollV() && cell->scrollV()->superview());
    EXPECT_DOUBLE_EQ(cell->scrollV()->contentOffset().x, 2 * kit::Screen::main().width());
    EXPECT_EQ(cell->page()->currentPage(), 2);
    // Dots show when there is more than one picture; the one-picture case below shows none.
    EXPECT_TRUE(cell->page()->showsDots());

    auto pager = cell->scrollV();
    // A tap on the pager removes it from its superview.
    ASSERT_TRUE(kit::Touch::tap(*pager));
    EXPECT_EQ(pager->superview(), nullptr) << "a tap closes the pager";

    // The same cell takes a new frame, so the pager is built again for a single picture.
    cell->setCellFrame(headerFrame(1, false));
    std::dynamic_pointer_cast<kit::Button>(cell->goodsV()->subviews()[0])->sendActions(kit::ControlEvent::TouchUpInside);
    EXPECT_FALSE(cell->page()->showsDots()) << "one big picture shows no dots";
}

TEST_F(VideoPageRowsTest, ACommentRowIsAsHighAsItsTextAndPicturesAndAReusedRowDropsOldPictures) {
    // Builds a comment item from a record, adding small_image only when a value is given.
    auto record = [](const Value& smallImage) {
        Value entry = Value::dictionary({{"name", "买家"}, {"geval_content", "很好用"}, {"geval_addtime", "2016-07-01"}});
        if (!smallImage.isNil()) entry.set("small_image", smallImage);
        return VideoGoodsCommentItem::fromRecord(entry);
    };
    // A missing small_image and one that is a string both count as no pictures: the row ends 10
    // points below the date and the picture rect is empty.
    for (const Value& none : {Value(), Value("not a list")}) {
        auto plain = record(none);
        double plainHeight = plain->cellHeight();
        EXPECT_DOUBLE_EQ(plainHeight, plain->dateFrame().maxY() + 10) << none.description();
        EXPECT_EQ(plain->pictureFrame(), kit::Rect{});
    }
    auto withPictures = record(pictures(6, "comment"));
    double height = withPictures->cellHeight();
    EXPECT_DOUBLE_EQ(height, withPictures->pictureFrame().maxY() + 10);
    // A second call returns the stored height, and measurements() counts how many times it was
    // worked out.
    EXPECT_DOUBLE_EQ(withPictures->cellHeight(), height);
    EXPECT_EQ(withPictures->measurements(), 1) << "the height is measured once";

    auto cell = kit::make<VideoGoodsCommentTableViewCell>();
    cell->setCommentItem(withPictures);
    const auto& shown = cell->picturesView()->subviews();
    ASSERT_EQ(shown.size(), 6u);
    // Comment pictures sit on one line, each starting 10 points after the end of the one before.
    for (std::size_t i = 1; i < shown.size(); ++i) {
        EXPECT_DOUBLE_EQ(shown[i]->frame().minY(), shown[0]->frame().minY()) << "one line";
        EXPECT_DOUBLE_EQ(shown[i]->frame().minX(), shown[i - 1]->frame().maxX() + 10) << i;
    }
    // Reusing the cell for an item with no pictures removes all six earlier picture views.
    cell->setCommentItem(record(Value()));
    EXPECT_TRUE(cell->picturesView()->subviews().empty());
}

// Both cases, including a market price equal to the price, still strike the market price.
TEST_F(VideoPageRowsTest, OnlyTheMarketPriceIsSmallGreyAndStruck) {
    struct Case {
        const char* price;
        const char* market;
    } cases[] = {{"99", "129"}, {"99", "99"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.market);
        auto cell = kit::make<FooterCollectionViewCell>();
        FooterItem item;
        item.goods_price = c.price;
        item.goods_marketprice = c.market;
        cell->setItem(item);
        auto label = cell->priceLabel();
        // The label's text is both prices, each with its own yen sign and nothing between them.
        EXPECT_EQ(label->text(), std::string("￥") + c.price + "￥" + c.market);
        ASSERT_TRUE(label->attributedText());
        const auto& runs = label->attributedText()->runs();
        // Exactly two runs: the price unstruck, and the market price struck, in a smaller font
        // than the label's and in a color other than the label's.
        ASSERT_EQ(runs.size(), 2u);
        EXPECT_EQ(runs[0].text, std::string("￥") + c.price);
        EXPECT_FALSE(runs[0].attributes.strikethrough);
        EXPECT_EQ(runs[1].text, std::string("￥") + c.market);
        EXPECT_TRUE(runs[1].attributes.strikethrough);
        ASSERT_TRUE(runs[1].attributes.font);
        EXPECT_LT(runs[1].attributes.font->pointSize(), label->font().pointSize());
        ASSERT_TRUE(runs[1].attributes.color);
        EXPECT_NE(*runs[1].attributes.color, label->textColor());
    }
}
