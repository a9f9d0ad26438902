/*
 * Exercises a set of small UI helpers one at a time: ZTCustom's button factories, the
 * scroll-following header of ZTScrollingChildViewController, the round images of ImageCircleImage
 * and ImageViewCircleImage, ZTLayoutLabel's spacing, sharebutton's stacked layout and
 * TableViewSeparator's edge-to-edge lines. Each test builds its widget directly, in the fixture's
 * root view or window when layout or events are needed, and checks frames, colours, image pixels
 * or the text attributes handed to drawing. Sizes that depend on the device are computed from
 * ratio() or the screen scale rather than written as fixed numbers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <utility>

#include "core/AppDelegate.h"
#include "core/ImageCircleImage.h"
#include "core/ImageViewCircleImage.h"
#include "core/TableViewSeparator.h"
#include "core/Utility.h"
#include "core/ZTCustom.h"
#include "core/ZTLayoutLabel.h"
#include "core/ZTScrollingChildViewController.h"
#include "core/sharebutton.h"
#include "kit/ui/Font.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Screen.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TableViewCell.h"
#include "kit/ui/TableViewDataSource.h"
#include "kit/ui/TableViewDelegate.h"
#include "kit/ui/TextMeasure.h"
#include "kit/ui/Window.h"
#include "tests/support/ShopFixture.h"

using namespace kelvora;

namespace {

// The colours the factory buttons are expected to use for accent fills, dark titles and grey
// titles and borders.
const kit::Color accent = kit::Color::fromRGB(239, 72, 36);
const kit::Color grey02 = kit::Color::fromRGB(51, 51, 51);
const kit::Color grey06 = kit::Color::fromRGB(153, 153, 153);

}  // namespace

class SmallViewKitTest : public ShopFixture {};

// Button styles ---------------------------------------------------------------------------------

TEST_F(SmallViewKitTest, PrimaryBottomButton) {
    // The bottom button keeps the frame it is given and starts with an empty title: white text on
    // the accent colour, corner radius 4, 15-point font.
    auto button = ZTCustom::buttonBottomWithRect({10, 500, 300, 45});
    EXPECT_EQ(button->frame(), (kit::Rect{10, 500, 300, 45}));
    EXPECT_EQ(button->currentTitle(), "");
    EXPECT_EQ(button->currentTitleColor(), kit::Color::whiteColor());
    EXPECT_EQ(button->backgroundColor(), accent);
    EXPECT_DOUBLE_EQ(button->cornerRadius(), 4);
    EXPECT_DOUBLE_EQ(button->titleLabel()->font().pointSize(), 15);
}

TEST_F(SmallViewKitTest, OptionButtonsTakeTheirTitlesWidthOrAFixedOne) {
    // Factory sizes are multiplied by this scale; a positive value keeps the width comparisons
    // below from passing trivially.
    const double scale = ratio();
    ASSERT_GT(scale, 0);
    const kit::Font font = kit::Font::named("STHeitiSC-Light", 12);
    for (std::string title : {"", "推荐", "a rather long option title"}) {
        SCOPED_TRACE(title);
        auto button = ZTCustom::buttonWithFontWidth(title);
        // The expected width uses the same text-measuring helper with an unbounded width, so the
        // test follows the font's real metrics; the button adds 50 * scale of padding, which is
        // all an empty title gets.
        const double titleWidth = Utility::getTextString(&title, font, std::numeric_limits<float>::max()).width;
        EXPECT_DOUBLE_EQ(button->width(), titleWidth + 50 * scale);
        EXPECT_DOUBLE_EQ(button->height(), 54 * scale);
        EXPECT_EQ(button->currentTitle(), title);
        EXPECT_EQ(button->currentTitleColor(), grey02);
        // Selecting turns only the title colour white; border, border colour and clear background
        // stay as they were.
        button->setSelected(true);
        EXPECT_EQ(button->currentTitleColor(), kit::Color::whiteColor());
        EXPECT_DOUBLE_EQ(button->borderWidth(), 0.5);
        EXPECT_EQ(button->borderColor(), grey06);
        EXPECT_EQ(button->backgroundColor(), kit::Color::clearColor());
    }
    EXPECT_DOUBLE_EQ(ZTCustom::buttonWithFontWidth("")->width(), 50 * scale);
    // The width grows with the title, so a longer title gives a wider button.
    EXPECT_GT(ZTCustom::buttonWithFontWidth("推荐推荐")->width(), ZTCustom::buttonWithFontWidth("推荐")->width());

    // This factory ignores the title's length: always 150 by 54 times the scale, with grey title
    // and border.
    auto fixed = ZTCustom::buttonWithFixedWidth("查看物流");
    EXPECT_EQ(fixed->frame(), (kit::Rect{0, 0, 150 * scale, 54 * scale}));
    EXPECT_EQ(fixed->currentTitleColor(), grey06);
    EXPECT_EQ(fixed->borderColor(), grey06);
    EXPECT_DOUBLE_EQ(fixed->cornerRadius(), 4);
    EXPECT_DOUBLE_EQ(fixed->titleLabel()->font().pointSize(), 12);
}

// Header that follows the scroll ----------------------------------------------------------------

namespace {

// A 100-point header at the top over a 3000-tall list that fills the rest of the view. The header
// is added after the list so it lies on top, and followScrollView ties the two together.
class FollowingScreen : public ZTScrollingChildViewController {
public:
    void viewDidLoad() override {
        ZTScrollingChildViewController::viewDidLoad();
        const double width = view()->width();
        header = kit::make<kit::View>(kit::Rect{0, 0, width, 100});
        list = kit::make<kit::ScrollView>(kit::Rect{0, 100, width, view()->height() - 100});
        list->setContentSize({width, 3000});
        view()->addSubview(list);
        view()->addSubview(header);
        followScrollView(list, header);
        // The list's scroll events must reach the controller to move the header; shared_from_this
        // works only because the screen is owned through kit::make.
        list->setDelegate(std::dynamic_pointer_cast<FollowingScreen>(shared_from_this()));
    }
    std::shared_ptr<kit::View> header;
    std::shared_ptr<kit::ScrollView> list;
};

}  // namespace

// The header moves by the change in offset since the last one seen, clamped between 0 (resting)
// and -100 (hidden). Offsets below 0 or past the end move nothing but still become the last offset
// seen. Traced here: 30 up gives -30, a further 90 clamps at -100, 40 back gives -60.
TEST_F(SmallViewKitTest, HeaderFollowsTheScrollBetweenHiddenAndResting) {
    auto screen = kit::make<FollowingScreen>();
    window->setRootViewController(screen);
    advance(0.1);
    ASSERT_TRUE(screen->isExpanded());
    const double viewHeight = screen->view()->height();
    auto scrollTo = [&](double y) { screen->list->setContentOffset({0, y}); };
    // The list stays glued under the header and stretches to the bottom: its top is top + 100 and
    // its height is the view height less that.
    auto expectHeaderAt = [&](double top) {
        EXPECT_DOUBLE_EQ(screen->header->top(), top);
        EXPECT_DOUBLE_EQ(screen->list->top(), top + 100);
        EXPECT_DOUBLE_EQ(screen->list->height(), viewHeight - (top + 100));
    };

    scrollTo(30);
    expectHeaderAt(-30);
    EXPECT_FALSE(screen->isExpanded());
    scrollTo(120);  // a further 90 stops at fully hidden
    expectHeaderAt(-100);
    EXPECT_TRUE(screen->isCollapsed());
    scrollTo(200);  // collapsed: moving up further changes nothing
    expectHeaderAt(-100);
    scrollTo(160);  // back down by 40
    expectHeaderAt(-60);
    EXPECT_FALSE(screen->isCollapsed());

    scrollTo(-20);  // pulled beyond the top: nothing moves
    expectHeaderAt(-60);
    scrollTo(10);  // measured from the last offset seen (-20): up by 30
    expectHeaderAt(-90);
    scrollTo(5000);  // beyond the end: nothing moves
    expectHeaderAt(-90);
    scrollTo(1);  // down by a lot: stops at the resting place
    expectHeaderAt(0);
    EXPECT_TRUE(screen->isExpanded());
    // The header follows the scroll directly; no animation is left running at the end.
    EXPECT_FALSE(screen->Animationing());
}

// Round avatars ----------------------------------------------------------------------------------

TEST_F(SmallViewKitTest, CircleImageKeepsTheSizeAndClearsOutsideTheOval) {
    // A 100 by 50 picture at scale 2 is 200 by 100 pixels, and colorAt takes pixel coordinates.
    // Both corners are clear and the centre (100, 50) is opaque and red. The oval fills the whole
    // rectangle, so (100, 2) near the top edge and (10, 50) near the left edge are inside it. A
    // null image gives a null result.
    const kit::Image wide = kit::Image::withColor(kit::Color::redColor(), {100, 50}, 2);
    const kit::Image round = ImageCircleImage::circleImage(wide);
    EXPECT_EQ(round.size(), (kit::Size{100, 50}));
    EXPECT_DOUBLE_EQ(round.colorAt(0, 0).alpha, 0);
    EXPECT_DOUBLE_EQ(round.colorAt(199, 99).alpha, 0);
    EXPECT_DOUBLE_EQ(round.colorAt(100, 50).alpha, 1);
    EXPECT_DOUBLE_EQ(round.colorAt(100, 2).alpha, 1);  // the oval touches the middle of the long edge
    EXPECT_DOUBLE_EQ(round.colorAt(10, 50).alpha, 1);
    EXPECT_DOUBLE_EQ(round.colorAt(100, 50).red, 1);
    EXPECT_TRUE(ImageCircleImage::circleImage({}).isNull());

    // Drawn at the screen's scale, whatever the picture's own.
    const kit::Image plain = kit::Image::withColor(kit::Color::blueColor(), {100, 50}, 1);
    const kit::Image sharp = ImageCircleImage::circleImage(plain);
    EXPECT_EQ(sharp.size(), (kit::Size{100, 50}));
    // A scale-1 picture is redrawn at the screen's scale, so its pixel width becomes 100 times
    // that scale while its point size stays 100 by 50.
    EXPECT_EQ(sharp.pixelWidth(), int(100 * kit::Screen::main().scale()));
    EXPECT_DOUBLE_EQ(sharp.colorAt(sharp.pixelWidth() / 2, sharp.pixelHeight() / 2).blue, 1);
    EXPECT_DOUBLE_EQ(sharp.colorAt(0, 0).alpha, 0);

    // The placeholder by name is rounded too, leaving its corner clear; an unknown name gives a
    // null image.
    const kit::Image placeholder = ImageCircleImage::circleImageWithNamed(ImageViewCircleImage::placeholderName);
    ASSERT_FALSE(placeholder.isNull());
    EXPECT_DOUBLE_EQ(placeholder.colorAt(0, 0).alpha, 0);
    EXPECT_TRUE(ImageCircleImage::circleImageWithNamed("no_such_image").isNull());
}

TEST_F(SmallViewKitTest, AvatarShowsARoundPlaceholderThenTheRoundPicture) {
    std::string base = server.endpoint();
    // Cutting everything after the last '/' leaves the server's base directory, to which image
    // paths are added.
    base.erase(base.rfind('/') + 1);
    auto avatar = kit::make<kit::ImageView>(kit::Rect{0, 0, 40, 40});

    // The round placeholder appears at once; the downloaded 80 by 80 picture replaces it later,
    // redrawn at the screen's scale and rounded as well.
    ImageViewCircleImage::circleImageViewWithUrl(avatar, base + "images/avatar-7_80x80.png");
    ASSERT_FALSE(avatar->image().isNull());
    EXPECT_EQ(avatar->image().name(), ImageViewCircleImage::placeholderName);
    EXPECT_DOUBLE_EQ(avatar->image().colorAt(0, 0).alpha, 0);
    ASSERT_TRUE(waitFor([&] { return avatar->image().size().width == 80; }));
    EXPECT_EQ(avatar->image().scale(), kit::Screen::main().scale());
    EXPECT_DOUBLE_EQ(avatar->image().colorAt(0, 0).alpha, 0) << "the picture is round too";
    EXPECT_DOUBLE_EQ(avatar->image().colorAt(40, 40).alpha, 1);

    auto broken = kit::make<kit::ImageView>(kit::Rect{0, 0, 40, 40});
    // A failed download leaves the placeholder in place once loading has ended.
    ImageViewCircleImage::circleImageViewWithUrl(broken, base + "images/missing..png");
    advance(0.5);
    ASSERT_TRUE(waitForIdle());  // the failed load has ended
    EXPECT_EQ(broken->image().name(), ImageViewCircleImage::placeholderName);
}

// Spaced label -----------------------------------------------------------------------------------

TEST_F(SmallViewKitTest, LayoutLabelSpacingsAreSwitchesNotAmounts) {
    auto label = kit::make<ZTLayoutLabel>(kit::Rect{0, 0, 200, 60});
    label->setFont(kit::Font::named("STHeitiSC-Light", 13));
    label->setText("全球购 好物");
    // With no spacing set the drawn text has no kerning and no paragraph style.
    EXPECT_DOUBLE_EQ(label->textForDrawing().runs().front().attributes.kern, 0);
    EXPECT_FALSE(label->textForDrawing().paragraphStyle());

    // The stored amounts are kept as given, but any non-zero value draws as kern 1 and line
    // spacing 5, and setting 0 turns kerning back off.
    label->setCharacterSpacing(3.5);
    label->setLinesSpacing(2);
    EXPECT_DOUBLE_EQ(label->characterSpacing(), 3.5);
    EXPECT_EQ(label->linesSpacing(), 2);
    kit::AttributedString drawn = label->textForDrawing();
    EXPECT_EQ(drawn.string(), "全球购 好物");
    for (const auto& run : drawn.runs()) {
        EXPECT_DOUBLE_EQ(run.attributes.kern, 1);
        EXPECT_DOUBLE_EQ(run.attributes.font->pointSize(), 13);
    }
    ASSERT_TRUE(drawn.paragraphStyle());
    EXPECT_DOUBLE_EQ(drawn.paragraphStyle()->lineSpacing, 5);
    label->setCharacterSpacing(0);
    EXPECT_DOUBLE_EQ(label->textForDrawing().runs().front().attributes.kern, 0);
}

TEST_F(SmallViewKitTest, LayoutLabelSpacesWhateverSetterGaveTheTextOrFont) {
    // Each setter is called through a plain kit::Label reference; whichever way the text or font
    // changed, the drawn text must match the label's current text and font and still carry kern 1
    // and line spacing 5.
    const std::pair<const char*, std::function<void(kit::Label&)>> setters[] = {
        {"text through the label", [](kit::Label& l) { l.setText("换一段"); }},
        {"attributed text", [](kit::Label& l) { l.setAttributedText(kit::AttributedString("换一段")); }},
        {"font after the spacing", [](kit::Label& l) { l.setFont(kit::Font::named("STHeitiSC-Light", 20)); }},
    };
    for (const auto& [how, set] : setters) {
        auto label = kit::make<ZTLayoutLabel>(kit::Rect{0, 0, 200, 60});
        label->setText("全球购");
        label->setCharacterSpacing(1);
        label->setLinesSpacing(1);
        kit::Label& plain = *label;
        set(plain);
        kit::AttributedString drawn = label->textForDrawing();
        EXPECT_EQ(drawn.string(), label->text()) << how;
        EXPECT_DOUBLE_EQ(drawn.runs().front().attributes.kern, 1) << how;
        EXPECT_DOUBLE_EQ(drawn.runs().front().attributes.font->pointSize(), label->font().pointSize()) << how;
        ASSERT_TRUE(drawn.paragraphStyle()) << how;
        EXPECT_DOUBLE_EQ(drawn.paragraphStyle()->lineSpacing, 5) << how;
        // What is drawn is spaced: wider than the same text without spacing.
        EXPECT_GT(kit::TextMeasure::size(drawn, label->textBox()).width,
                  kit::TextMeasure::size(kit::AttributedString(label->text(), label->font()), label->textBox()).width)
            << how;
    }
}

// Stacked share button ---------------------------------------------------------------------------

TEST_F(SmallViewKitTest, ShareButtonStacksItsImageAboveItsTitle) {
    // In an 80 by 90 button the 44 by 44 image sits at the top, centred at x 40. The title takes
    // its fitting size, is centred under the image and ends at the bottom edge without reaching up
    // into the image.
    auto button = kit::make<sharebutton>(kit::Rect{0, 0, 80, 90});
    button->setImage(kit::Image::withColor(kit::Color::greenColor(), {44, 44}, 2));
    button->setTitle("微信好友");
    button->layoutIfNeeded();
    auto image = button->imageView();
    auto title = button->titleLabel();
    EXPECT_DOUBLE_EQ(image->top(), 0);
    EXPECT_DOUBLE_EQ(image->centerX(), 40);
    EXPECT_EQ(image->size(), (kit::Size{44, 44}));
    EXPECT_DOUBLE_EQ(title->centerX(), 40);
    EXPECT_DOUBLE_EQ(title->bottom(), 90);
    EXPECT_EQ(title->size(), title->sizeThatFits({0, 0}));
    EXPECT_GE(title->top(), image->bottom());
}

// Edge-to-edge separators ------------------------------------------------------------------------

namespace {

// Three rows reusing the "row" cell; willDisplayCell hands each displayed cell to
// TableViewSeparator, which is the only place the insets get cleared.
class EdgeToEdgeList : public kit::TableViewDataSource, public kit::TableViewDelegate {
public:
    int numberOfRows(kit::TableView&, int) override { return 3; }
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView& table, const kit::IndexPath&) override {
        auto cell = table.dequeueReusableCell("row");
        if (!cell) cell = kit::make<kit::TableViewCell>(kit::TableViewCellStyle::Default, "row");
        cell->textLabel()->setText("行");
        return cell;
    }
    void willDisplayCell(kit::TableView& table, kit::TableViewCell& cell, const kit::IndexPath& indexPath) override {
        TableViewSeparator::willDisplayCell(table, cell, indexPath);
    }
};

}  // namespace

TEST_F(SmallViewKitTest, SeparatorsRunEdgeToEdgeInTablesThatForwardToIt) {
    auto table = kit::make<kit::TableView>(kit::Rect{0, 0, 375, 400});
    auto list = std::make_shared<EdgeToEdgeList>();
    table->setDataSource(list);
    table->setDelegate(list);
    // The table starts with a non-zero separator inset, so the zero checks at the end show that
    // the helper changed it.
    EXPECT_NE(table->separatorInset(), kit::EdgeInsets{});
    root->view()->addSubview(table);
    table->reloadData();
    // Laying out makes the rows display, which is what runs willDisplayCell.
    table->layoutIfNeeded();
    ASSERT_FALSE(table->visibleCells().empty());
    for (const auto& cell : table->visibleCells()) {
        EXPECT_EQ(cell->separatorInset(), kit::EdgeInsets{});
        EXPECT_EQ(cell->layoutMargins(), kit::EdgeInsets{});
    }
    // Clearing reaches the table's own inset and margins as well as each cell's.
    EXPECT_EQ(table->separatorInset(), kit::EdgeInsets{});
    EXPECT_EQ(table->layoutMargins(), kit::EdgeInsets{});
}
