// Text measurement: fonts by name, wrapping, line limits, attributes and the cache.

#include <gtest/gtest.h>

#include <string>

#include "kit/ui/AttributedString.h"
#include "kit/ui/Font.h"
#include "kit/ui/TextMeasure.h"
#include "kit/ui/Utf16.h"

using namespace kit;

namespace {

// The shared body font that the measurements below use.
const Font kBody = Font::named("STHeitiSC-Light", 14);

// Gives an empty string when times is zero or less.
std::string repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

}  // namespace

TEST(TextMeasure, FontNamesOfTheApplicationAndUnknownOnesAllMeasure) {
    // Known and unknown names alike must give a usable font at the asked size.
    for (const char* name : {"STHeitiSC-Light", "MFYueHei_Noncommercial-Regular", "NoSuchFont-Regular", ""}) {
        Font font = Font::named(name, 14);
        EXPECT_EQ(font.pointSize(), 14) << name;
        Size size = TextMeasure::size("温馨提示 Kelvora", font);
        // One line of this text is wider than four point sizes, and between 0.9 and 2 point sizes
        // tall.
        EXPECT_GT(size.width, 14 * 4) << name;
        EXPECT_GT(size.height, 14 * 0.9) << name;
        EXPECT_LT(size.height, 14 * 2) << name;
    }
    // The CJK font stands for both names: the same text measures the same in each.
    EXPECT_EQ(TextMeasure::size("温馨提示", Font::named("STHeitiSC-Light", 16)),
              TextMeasure::size("温馨提示", Font::named("MFYueHei_Noncommercial-Regular", 16)));
    EXPECT_TRUE(Font::named("Helvetica-Bold", 12).isBold());
    // A negative size is replaced by 17.
    EXPECT_EQ(Font::named("STHeitiSC-Light", -3).pointSize(), 17);  // a nonsense size falls back too
}

TEST(TextMeasure, SameTextTwiceGivesTheSameSizeFromTheCache) {
    TextMeasure::clearCache();
    std::string text = "同一段文字 measured twice";
    Size first = TextMeasure::size(text, kBody, 120);
    // layoutsBuilt counts only fresh layouts, so an unchanged count proves the second call came
    // from the cache.
    std::size_t built = TextMeasure::layoutsBuilt();
    Size second = TextMeasure::size(text, kBody, 120);
    EXPECT_EQ(first, second);
    EXPECT_EQ(TextMeasure::layoutsBuilt(), built);
    // A different width is another measurement.
    TextMeasure::size(text, kBody, 60);
    EXPECT_EQ(TextMeasure::layoutsBuilt(), built + 1);
}

TEST(TextMeasure, WrappedHeightGrowsWithTheTextAndWidthStaysInTheBox) {
    double width = 100;
    double lastHeight = 0;
    // As the text grows, height must never shrink and width must never leave the 100-point box.
    for (int pieces = 1; pieces <= 12; ++pieces) {
        Size size = TextMeasure::size(repeated("中文和English混排", pieces), kBody, width);
        EXPECT_LE(size.width, width);
        EXPECT_GE(size.height, lastHeight) << pieces;
        lastHeight = size.height;
    }
    double oneLine = TextMeasure::size("中", kBody).height;
    // Twelve pieces at width 100 wrap to more than five lines.
    EXPECT_GT(lastHeight, 5 * oneLine);
}

TEST(TextMeasure, LineLimitsHardBreaksAndTruncation) {
    double line = kBody.lineHeight();
    std::string longText = repeated("这是一段很长的商品描述文字", 6);

    Size unlimited = TextMeasure::size(longText, kBody, 120);
    Size two = TextMeasure::size(longText, kBody, 120, 2);
    EXPECT_GT(unlimited.height, 3 * line);
    // A limit of two lines caps the height near two line heights, within 1 point.
    EXPECT_NEAR(two.height, 2 * line, 1.0);

    // With tail truncation the single line is cut to fit inside 80 points.
    Size truncated = TextMeasure::size(longText, kBody, 80, 1, LineBreakMode::TruncateTail);
    EXPECT_LE(truncated.width, 80);
    EXPECT_NEAR(truncated.height, line, 0.5);

    EXPECT_NEAR(TextMeasure::size("第一行\n第二行\n第三行", kBody).height, 3 * line, 1.0);
    // Hard line breaks count as lines, so a limit of 1 keeps only the first of three.
    EXPECT_NEAR(TextMeasure::size("第一行\n第二行\n第三行", kBody, 0, 1).height, line, 0.5);

    // Empty text measures zero in both directions.
    EXPECT_EQ(TextMeasure::size("", kBody, 100), (Size{0, 0}));
    // A bigger font is wider on one line.
    EXPECT_GT(TextMeasure::size("价格", kBody.withSize(28)).width, 1.8 * TextMeasure::size("价格", kBody).width);
}

TEST(TextMeasure, AttributesChangeTheSize) {
    TextBox box;
    box.font = kBody;
    box.width = 100;
    std::string text = repeated("优惠券满减活动", 4);
    AttributedString plain(text);
    Size plainSize = TextMeasure::size(plain, box);

    AttributedString spaced(text);
    spaced.addKern(2, spaced.wholeRange());
    // Kerning may wrap text onto more lines but never onto fewer; 0.01 absorbs rounding.
    EXPECT_GT(TextMeasure::size(spaced, box).height, plainSize.height - 0.01);
    AttributedString oneLineSpaced("满减活动");
    oneLineSpaced.addKern(3, oneLineSpaced.wholeRange());
    box.width = 0;
    EXPECT_NEAR(TextMeasure::size(oneLineSpaced, box).width - TextMeasure::size(AttributedString("满减活动"), box).width,
                3 * 3, 0.5);  // between the four characters

    box.width = 100;
    AttributedString lined(text);
    lined.setLineSpacing(5);
    Size linedSize = TextMeasure::size(lined, box);
    // Estimates the line count by rounding. A plain height of 3.0 line heights gives 3 lines, so
    // spacing 5 should add 5 × 2 = 10 points.
    int lines = static_cast<int>(plainSize.height / kBody.lineHeight() + 0.5);
    ASSERT_GE(lines, 2);
    EXPECT_NEAR(linedSize.height - plainSize.height, 5 * (lines - 1), 0.5);

    // An image attachment takes its own size in the line.
    AttributedString withImage("标签");
    // A default Image with a declared size of 30 × 40 adds 30 points of width and makes the line
    // at least 40 tall.
    withImage.appendAttachment(Image(), Size{30, 40});
    box.width = 0;
    Size imageSize = TextMeasure::size(withImage, box);
    EXPECT_NEAR(imageSize.width - TextMeasure::size(AttributedString("标签"), box).width, 30, 0.5);
    EXPECT_GE(imageSize.height, 40);

    // A run's own font wins over the box's.
    AttributedString big("大字");
    big.addFont(kBody.withSize(30), big.wholeRange());
    // The run's 30-point font beats the box's 14-point body font, so the height exceeds 30.
    EXPECT_GT(TextMeasure::size(big, box).height, 30);
}

TEST(TextMeasure, OldMeasurementsLeaveTheCacheAtItsCapacity) {
    TextMeasure::clearCache();
    // With room for two entries, measuring a third evicts the one used least recently.
    TextMeasure::setCacheCapacity(2);
    TextMeasure::size("一", kBody);
    TextMeasure::size("二", kBody);
    TextMeasure::size("一", kBody);  // "一" is now the most recent
    TextMeasure::size("三", kBody);  // evicts "二"
    EXPECT_EQ(TextMeasure::cacheCount(), 2u);
    std::size_t built = TextMeasure::layoutsBuilt();
    TextMeasure::size("一", kBody);
    EXPECT_EQ(TextMeasure::layoutsBuilt(), built);
    TextMeasure::size("二", kBody);
    EXPECT_EQ(TextMeasure::layoutsBuilt(), built + 1);
    // Raises the capacity again so later tests in the same process are not held to two entries.
    TextMeasure::setCacheCapacity(4096);
}

TEST(AttributedString, RangesCountUtf16UnitsAndSplitRuns) {
    AttributedString text("a😀中b");
    // Units: "a" 1, emoji 2, 中 1, "b" 1, for a total of 5.
    EXPECT_EQ(text.length(), 5u);  // the emoji is two units
    // Range 1,2 covers exactly the emoji, splitting the text into three runs.
    text.addColor(Color::redColor(), {1, 2});
    ASSERT_EQ(text.runs().size(), 3u);
    EXPECT_EQ(text.runs()[0].text, "a");
    EXPECT_EQ(text.runs()[1].text, "😀");
    EXPECT_EQ(text.runs()[1].attributes.color, Color::redColor());
    EXPECT_EQ(text.runs()[2].text, "中b");
    // Setting the same colour on the rest joins the runs again; ranges past the end are clamped.
    text.addColor(Color::redColor(), {3, 100});
    EXPECT_EQ(text.runs().size(), 2u);
    text.addStrikethrough(true, {0, 1});
    // A range that starts past the end changes nothing.
    text.addStrikethrough(false, {100, 3});
    EXPECT_TRUE(text.runs()[0].attributes.strikethrough);
    EXPECT_EQ(text.string(), "a😀中b");
    // The key includes attributes, so the same characters without colour or strikethrough give a
    // different key.
    EXPECT_NE(text.key(), AttributedString("a😀中b").key());
}

TEST(Utf16, PositionsAndReplacements) {
    struct Case {
        std::string text;
        std::size_t location, length;
        std::string with, expected;
    } cases[] = {
        {"abc", 1, 1, "X", "aXc"},
        {"中文", 1, 1, "", "中"},
        {"a😀b", 1, 2, "-", "a-b"},
        {"a😀b", 2, 1, "-", "a-b"},  // half a surrogate pair takes the whole character
        {"abc", 3, 0, "d", "abcd"},
        {"abc", 10, 5, "d", "abcd"},  // past the end: appended
        {"", 0, 0, "新", "新"},
    };
    // Each case replaces length units at location with the given text. Location 2 lands inside the
    // emoji's pair, so the whole emoji is replaced.
    for (const Case& c : cases) EXPECT_EQ(utf16::replace(c.text, c.location, c.length, c.with), c.expected) << c.text;
    EXPECT_EQ(utf16::length("a😀中"), 4u);
    // 价 and 格 are units 0 and 1, so 2,3 takes ¥, 9, 9.
    EXPECT_EQ(utf16::substring("价格¥99", 2, 3), "¥99");
    // A length past the end is clamped to what remains.
    EXPECT_EQ(utf16::substring("abc", 1, SIZE_MAX), "bc");
}
