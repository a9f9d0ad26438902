/*
 * Checks the frame objects that lay out goods detail rows and the cells that show them:
 * picture-or-text rows, key/value description rows, and comment rows with thumbnails and a reply.
 * Each helper wraps one record in a frame through its model's status factory. The tests read the
 * frame's rects and cell height, or hand the frame to a cell and inspect its subviews. The last
 * test taps a thumbnail and then looks for the previewer among the fixture window's subviews, so
 * it depends on ShopFixture's window and local server.
 */
#include <gtest/gtest.h>

#include "catalogue/CommentTableViewCell.h"
#include "catalogue/DescribeTableViewCell.h"
#include "catalogue/PhotoItemTableViewCell.h"
#include "core/SAImageListView.h"
#include "core/SAImageView.h"
#include "core/UIImagePreviewerView.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/Make.h"
#include "kit/ui/PageControl.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Window.h"
#include "tests/support/ShopFixture.h"

using namespace kelvora;
using kit::Value;

class GoodsRowsTest : public ShopFixture {
protected:
    // Everything the tests check on a picture frame is read straight after this call, so the rects
    // and height all follow from the status set here.
    static std::shared_ptr<SABasePhotoItemFrame> photoFrame(const Value& object) {
        auto frame = std::make_shared<SABasePhotoItemFrame>();
        frame->setStatus(PhotoItmes::statusWithObject(object));
        return frame;
    }
    // DescribeModel receives the whole text as a single Value, and the key/value split is its own
    // work, as the colon test shows.
    static std::shared_ptr<SABaseDescribeFrame> describeFrame(const std::string& text) {
        auto frame = std::make_shared<SABaseDescribeFrame>();
        frame->setStauts(DescribeModel::statusWithObject(Value(text)));
        return frame;
    }
    // The record is a dictionary with the comment's fields; pictures and the reply are optional
    // keys that the tests add or leave out.
    static std::shared_ptr<SABaseCommentFrame> commentFrame(const Value& record) {
        auto frame = std::make_shared<SABaseCommentFrame>();
        frame->setStatus(CommentModel::statusWithDictionary(record));
        return frame;
    }
};

// On the 375-point screen a text row is inset by 15 on each side, so its width is 375 − 30 = 345.
// It starts 15 from the top, and the cell adds 15 below the text.
TEST_F(GoodsRowsTest, PictureAndTextRowsOnA375PointScreen) {
    auto text = photoFrame(Value("日本原装进口，品质保证。"));
    EXPECT_DOUBLE_EQ(text->objectRect().minY(), 15);
    EXPECT_DOUBLE_EQ(text->objectRect().width(), 375 - 30);
    EXPECT_GT(text->objectRect().height(), 0);
    EXPECT_DOUBLE_EQ(text->cellHeight(), 15 + text->objectRect().height() + 15);

    // A 750 × 1000 picture drawn at the full width of 375 scales by 375 / 750 = 0.5, so its height
    // is 1000 × 0.5 = 500. The height arrives as the string "1000" and still counts.
    auto picture = photoFrame(Value::dictionary({{"url", "http://x/a.png"}, {"width", 750}, {"height", "1000"}}));
    EXPECT_DOUBLE_EQ(picture->cellHeight(), 500);
    EXPECT_EQ(picture->objectRect(), (kit::Rect{{0, 0}, {375, 500}}));

    // A null height, a zero width, a missing width, a bare number and an empty array each give a
    // zero-high row. The description streamed on failure names the case that broke.
    for (const Value& broken : {Value::dictionary({{"url", "u"}, {"width", 750}, {"height", Value::null()}}),
                                Value::dictionary({{"url", "u"}, {"width", 0}, {"height", 100}}),
                                Value::dictionary({{"url", "u"}, {"height", 100}}), Value(12), Value::array()}) {
        EXPECT_DOUBLE_EQ(photoFrame(broken)->cellHeight(), 0) << broken.description();
    }
}

TEST_F(GoodsRowsTest, PictureCellShowsEitherTextOrPicture) {
    // A single cell type serves both kinds of row, so reusing it for the other kind must flip
    // which of the label and the image view is hidden.
    auto cell = kit::make<PhotoItemTableViewCell>(kit::TableViewCellStyle::Default, "PhotoItemTableViewCell");
    cell->setCellFrame(photoFrame(Value("说明文字")));
    EXPECT_FALSE(cell->label()->isHidden());
    EXPECT_TRUE(cell->imageView()->isHidden());
    EXPECT_EQ(cell->label()->text(), "说明文字");
    cell->setCellFrame(photoFrame(Value::dictionary({{"url", server.baseAddress() + "images/p_20x20.png"},
                                                     {"width", 750}, {"height", 750}})));
    EXPECT_TRUE(cell->label()->isHidden());
    EXPECT_FALSE(cell->imageView()->isHidden());
    // 750 × 750 drawn at width 375 gives a height of 375.
    EXPECT_DOUBLE_EQ(cell->imageView()->frame().height(), 375);
}

TEST_F(GoodsRowsTest, DescriptionSplitsAtTheFirstColon) {
    struct Case {
        const char* text;
        const char* key;
        const char* value;
    };
    // Only the first colon splits: in the second case the later colon stays inside the value. Text
    // with no colon becomes the whole key with an empty value.
    for (const Case& c : {Case{"产地:日本", "产地", "日本"}, Case{"规格:10:20", "规格", "10:20"},
                          Case{"无冒号", "无冒号", ""}}) {
        auto frame = describeFrame(c.text);
        EXPECT_EQ(frame->stauts()->key(), c.key);
        EXPECT_EQ(frame->stauts()->value(), c.value);
    }
    // One line of value: a row 88 × scale high, both texts centred.
    EXPECT_NEAR(describeFrame("产地:日本")->cellHeight(), 44, 1e-9);
    // A text with no colon still takes the one-line height of 44.
    EXPECT_NEAR(describeFrame("无冒号")->cellHeight(), 44, 1e-9);
    // Three 40-character words after the key cannot fit on one line, so the value wraps and the
    // row grows past 44.
    auto longValue = describeFrame("成分:" + std::string(40, 'x') + " " + std::string(40, 'y') + " " +
                                   std::string(40, 'z'));
    EXPECT_GT(longValue->cellHeight(), 44);

    auto cell = kit::make<DescribeTableViewCell>(kit::TableViewCellStyle::Default, "DescribeTableViewCell");
    cell->setCellFrame(describeFrame("产地:日本"));
    EXPECT_EQ(cell->keyLB()->text(), "产地");
    EXPECT_EQ(cell->valueLB()->text(), "日本");
}

TEST_F(GoodsRowsTest, CommentRowsGrowWithPicturesAndReply) {
    Value plain = Value::dictionary({{"name", "小鱼儿"}, {"geval_content", "很好"}, {"geval_addtime", "2016-05-01"}});
    // Without pictures or a reply, both optional rects are empty and the height ends 10 below
    // fromatRect.
    auto bare = commentFrame(plain);
    EXPECT_EQ(bare->imageRect(), kit::Rect{});
    EXPECT_EQ(bare->explainRect(), kit::Rect{});
    EXPECT_DOUBLE_EQ(bare->cellHeight(), bare->fromatRect().maxY() + 10);

    Value rich = plain.copy();
    rich.set("small_image", Value::array({"a", "b", "c"}));
    rich.set("geval_explain", "谢谢惠顾");
    auto full = commentFrame(rich);
    // Three thumbnails make a 44-high strip, and the reply gets the customer-service prefix. The
    // full row grows by more than 44 because the reply text adds height too.
    EXPECT_DOUBLE_EQ(full->imageRect().height(), 44);
    EXPECT_EQ(full->status()->explain().value_or(""), "[客服回复]：谢谢惠顾");
    EXPECT_GT(full->cellHeight(), bare->cellHeight() + 44);

    // A small_image that is not a list gives no thumbnails, and an empty reply gives no explain at
    // all rather than a prefixed empty string. So this row is exactly as high as the bare one.
    Value oddPictures = plain.copy();
    oddPictures.set("small_image", "not a list");
    oddPictures.set("geval_explain", "");
    auto odd = commentFrame(oddPictures);
    EXPECT_TRUE(odd->status()->smallImageArr().empty());
    EXPECT_FALSE(odd->status()->explain().has_value());
    EXPECT_DOUBLE_EQ(odd->cellHeight(), bare->cellHeight());
}

TEST_F(GoodsRowsTest, TappingAThumbnailOpensTheLargePictureAtItsIndex) {
    std::string base = server.baseAddress() + "images/";
    // Thumbnails come from small_image, but the previewer shows the geval_image list and opens at
    // the tapped thumbnail's index.
    Value record = Value::dictionary(
        {{"name", "米粒妈妈"}, {"geval_content", "不错"}, {"geval_addtime", "2016-01-01"},
         {"small_image", Value::array({base + "s1_20x20.png", base + "s2_20x20.png", base + "s3_20x20.png"})},
         {"geval_image", Value::array({base + "b1_60x60.png", base + "b2_60x60.png", base + "b3_60x60.png"})}});
    auto cell = kit::make<CommentTableViewCell>(kit::TableViewCellStyle::Default, "CommentTableViewCell");
    cell->setCellFrame(commentFrame(record));
    cell->didTapAtIndex(*cell->imageLIstView(), 1);
    std::shared_ptr<UIImagePreviewerView> previewer;
    // The previewer is found by scanning the window's subviews, and the last match wins.
    for (const auto& view : window->subviews()) {
        if (auto found = std::dynamic_pointer_cast<UIImagePreviewerView>(view)) previewer = found;
    }
    ASSERT_NE(previewer, nullptr);
    ASSERT_EQ(previewer->objArray().size(), 3u);
    EXPECT_EQ(previewer->objArray()[1].text, base + "b2_60x60.png");
    EXPECT_EQ(previewer->pageControll()->currentPage(), 1);
    // The previewer is taken off the window so the next scan cannot find this one.
    previewer->removeFromSuperview();

    // A comment whose list of large pictures is very long opens as quickly, with only the pages
    // near the tapped one made.
    Value many = record.copy();
    Value large = Value::array();
    // None of these 300000 files exists on the server, yet every entry stays in objArray. The page
    // control must still fit within the screen's width with that many pages.
    for (int i = 0; i < 300000; ++i) large.append(base + "missing-" + std::to_string(i) + ".png");
    many.set("geval_image", large);
    cell->setCellFrame(commentFrame(many));
    cell->didTapAtIndex(*cell->imageLIstView(), 2);
    previewer = nullptr;
    for (const auto& view : window->subviews()) {
        if (auto found = std::dynamic_pointer_cast<UIImagePreviewerView>(view)) previewer = found;
    }
    ASSERT_NE(previewer, nullptr);
    EXPECT_EQ(previewer->objArray().size(), 300000u);
    EXPECT_EQ(previewer->pageControll()->currentPage(), 2);
    EXPECT_EQ(previewer->containerViews().size(), 3u);
    EXPECT_LE(previewer->pageControll()->frame().width(), kit::Screen::main().width());
    previewer->removeFromSuperview();

    // With no geval_image, a tap adds nothing to the window: the subview count stays the same.
    Value noLarge = record.copy();
    noLarge.remove("geval_image");
    cell->setCellFrame(commentFrame(noLarge));
    std::size_t before = window->subviews().size();
    cell->didTapAtIndex(*cell->imageLIstView(), 0);
    EXPECT_EQ(window->subviews().size(), before);
}
