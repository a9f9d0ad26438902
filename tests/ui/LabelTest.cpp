// Labels: sizes through the kit's text measurement, attributed texts and shrinking to fit.

#include <gtest/gtest.h>

#include <cmath>

#include "UiTestScope.h"
#include "kit/ui/Label.h"
#include "kit/ui/TextMeasure.h"

using namespace kit;

namespace {

// The font every label here is made with, and the one each measurement below is compared against,
// so changing it changes every expected size.
const Font kFont = Font::named("STHeitiSC-Light", 14);
// A text that wraps well within 100 points and mixes scripts and digits, so the one-line,
// unlimited and two-line heights below all differ.
const std::string kLong = "这是一段会折行的商品描述，包含 English words 和数字 12345，用来测量多行高度。";

// Builds a 100 by 20 label with the shared font; a line count of 0 sets no limit on lines, as the
// unlimited case below relies on.
std::shared_ptr<Label> label(const std::string& text, int lines = 1) {
    auto made = make<Label>(Rect{0, 0, 100, 20});
    made->setFont(kFont);
    made->setNumberOfLines(lines);
    made->setText(text);
    return made;
}

class LabelTest : public ::testing::Test {
protected:
    kit::testing::UiTestScope scope;
};

}  // namespace

TEST_F(LabelTest, SizeToFitIsTheMeasuredTextRoundedUp) {
    auto one = label(kLong);
    one->sizeToFit();
    Size measured = TextMeasure::size(kLong, kFont);
    // A one-line label grows past its 100-point width to the whole measured text, rounded up: a
    // measured width of 340.2 gives 341.
    EXPECT_EQ(one->width(), std::ceil(measured.width));  // one line ignores its width
    EXPECT_EQ(one->height(), std::ceil(measured.height));
    EXPECT_GT(one->width(), 100);

    auto many = label(kLong, 0);
    many->sizeToFit();
    EXPECT_LE(many->width(), 100);
    // With no limit on lines the text wraps inside 100 points, which takes more than three lines
    // of height.
    EXPECT_GT(many->height(), 3 * kFont.lineHeight());

    auto two = label(kLong, 2);
    two->sizeToFit();
    // Allowed one point either way, since the two-line height is twice the line height rounded up.
    EXPECT_NEAR(two->height(), std::ceil(2 * kFont.lineHeight()), 1.0);

    auto empty = label("", 0);
    empty->sizeToFit();
    EXPECT_EQ(empty->size(), (Size{0, 0}));
    // A label made here takes no touches.
    EXPECT_FALSE(empty->isUserInteractionEnabled());
}

TEST_F(LabelTest, AttributedTextReplacesTextAndTheOtherWayRound) {
    auto shown = label("¥99");
    AttributedString price("¥199");
    price.addStrikethrough(true, price.wholeRange());
    price.addKern(2, price.wholeRange());
    shown->setAttributedText(price);
    EXPECT_EQ(shown->text(), "¥199");
    EXPECT_EQ(shown->displayedText(), "¥199");
    // The kern of 2 between characters makes the attributed price wider than the same text without
    // attributes.
    EXPECT_GT(shown->sizeThatFits({}).width, label("¥199")->sizeThatFits({}).width);

    shown->setText("¥88");
    // Setting plain text drops the attributed text, so drawing uses the plain string from then on.
    EXPECT_FALSE(shown->attributedText().has_value());
    EXPECT_EQ(shown->textForDrawing().string(), "¥88");
}

TEST_F(LabelTest, OneLineLabelsShrinkTheirFontToTheirWidthDownToTheScale) {
    auto shrinking = label("全球购官方旗舰店");
    shrinking->setWidth(80);
    shrinking->setAdjustsFontSizeToFitWidth(true);
    EXPECT_EQ(shrinking->fontForDrawing(), kFont);  // scale 0: never shrinks

    shrinking->setMinimumScaleFactor(0.7);
    Font fitted = shrinking->fontForDrawing();
    EXPECT_LT(fitted.pointSize(), kFont.pointSize());
    // With a scale of 0.7 the 14-point font may go no lower than 9.8 points.
    EXPECT_GE(fitted.pointSize(), kFont.pointSize() * 0.7);
    EXPECT_LE(TextMeasure::size("全球购官方旗舰店", fitted).width, 80);

    shrinking->setMinimumScaleFactor(0.2);  // allowed further, but stops where the text fits
    Font enough = shrinking->fontForDrawing();
    EXPECT_LE(TextMeasure::size("全球购官方旗舰店", enough).width, 80);
    // The chosen size is within half a point of the largest that fits: half a point more overflows
    // the 80 points.
    EXPECT_GT(TextMeasure::size("全球购官方旗舰店", enough.withSize(enough.pointSize() + 0.5)).width, 80);

    shrinking->setWidth(400);  // fits already
    // At 400 points the text fits at full size, so the font is not shrunk.
    EXPECT_EQ(shrinking->fontForDrawing(), kFont);
}

TEST_F(LabelTest, TextIsCentredVerticallyInTheBounds) {
    auto centred = label("标题");
    centred->setFrame(Rect{0, 0, 100, 44});
    Rect text = centred->textRect();
    EXPECT_NEAR(text.midY(), 22, 0.01);
    EXPECT_NEAR(text.height(), TextMeasure::size("标题", kFont).height, 0.01);
    // The text box spans the whole 100-point width, while the text rect is only as tall as the
    // text.
    EXPECT_EQ(centred->textBox().width, 100);
}
