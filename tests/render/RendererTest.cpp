/*
 * Checks the software renderer by drawing view trees onto a canvas at scale 2 and reading the
 * pixels back. Most tests put views on the fixture's white 200×300 root, render it, then either
 * sample colours at points with near or count pixels by colour inside rectangles, with inkedPixels
 * counting dark pixels as drawn text. Several tests change one property, render again and compare
 * the two results. The window and alert tests build their own window, and the last test writes a
 * PNG and decodes it again.
 */
#include "kit/render/Renderer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kit/ui/AlertView.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/TabBar.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TableViewCell.h"
#include "kit/ui/TableViewDataSource.h"
#include "kit/ui/TextField.h"
#include "kit/ui/Window.h"
#include "tests/foundation/TemporaryFolder.h"
#include "tests/ui/UiTestScope.h"

namespace {

using kit::Color;
using kit::make;
using kit::Point;
using kit::Rect;

// Every channel, alpha included, must lie within the tolerance, so the default of 0.03 absorbs
// rounding and blending at edges without letting a different colour pass.
bool near(const Color& a, const Color& b, double tolerance = 0.03) {
    return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
           std::abs(a.blue - b.blue) <= tolerance && std::abs(a.alpha - b.alpha) <= tolerance;
}

// Pixels clearly darker than the white backdrop: drawn text.
int inkedPixels(const kit::Canvas& canvas, const Rect& rect) {
    // White sums to 3 and black to 0, so only pixels whose channel sum stays strictly under 1.5
    // count; a grey of 0.5 in each channel sums to exactly 1.5 and is not counted.
    int count = 0;
    canvas.forEachPixelIn(rect, [&](int, int, const Color& c) {
        if (c.red + c.green + c.blue < 1.5) ++count;
    });
    return count;
}

// Root is 200×300 points and the renderer scale is 2, so every full render here is 400×600 pixels.
class RendererTest : public ::testing::Test {
protected:
    kit::testing::UiTestScope scope;
    std::shared_ptr<kit::View> root = make<kit::View>(Rect{0, 0, 200, 300});
    kit::Renderer renderer{2};

    // The white backdrop is what near and inkedPixels measure against, so it is set before any
    // test adds views.
    void SetUp() override { root->setBackgroundColor(Color::whiteColor()); }

    // Without a background argument, the view gets a default-constructed Color. The view is
    // returned so the test can change it and render again.
    template <class T>
    std::shared_ptr<T> add(Rect frame, const Color& background = {}) {
        auto view = make<T>(frame);
        view->setBackgroundColor(background);
        root->addSubview(view);
        return view;
    }
};

// colorAt takes points and pixelAt takes pixels. The red view spans x 10 to 40 and y 20 to 60, so
// point 9.5 lies left of it, 60.5 lies below it, and pixel (78, 118), which is point (39, 59), is
// its last inside corner.
TEST_F(RendererTest, CanvasIsTheRootAtTheScreenScale) {
    add<kit::View>({10, 20, 30, 40}, Color::redColor());
    kit::Canvas canvas = renderer.render(*root);
    EXPECT_EQ(canvas.pixelWidth(), 400);
    EXPECT_EQ(canvas.pixelHeight(), 600);
    EXPECT_TRUE(near(canvas.colorAt({25, 40}), Color::redColor()));
    EXPECT_TRUE(near(canvas.colorAt({9.5, 40}), Color::whiteColor()));
    EXPECT_TRUE(near(canvas.colorAt({25, 60.5}), Color::whiteColor()));  // the far edge is outside
    EXPECT_TRUE(near(canvas.pixelAt(2 * 39, 2 * 59), Color::redColor()));
}

// The label spans y 50 to 80, so the band above it and the band from 80 down to 300 must hold no
// ink at all.
TEST_F(RendererTest, ChineseLabelInksOnlyItsFrame) {
    auto label = add<kit::Label>({20, 50, 160, 30});
    label->setText("全球购物 正品保障");
    label->setFont(kit::Font::named("STHeitiSC-Light", 16));
    kit::Canvas canvas = renderer.render(*root);
    EXPECT_GT(inkedPixels(canvas, label->frame()), 100);
    EXPECT_EQ(inkedPixels(canvas, {0, 0, 200, 50}), 0);
    EXPECT_EQ(inkedPixels(canvas, {0, 80, 200, 220}), 0);
}

// Each run needs over 50 nearly pure pixels of its own colour; the strict thresholds leave out the
// blended pixels at glyph edges.
TEST_F(RendererTest, TextColourAndAttributedRuns) {
    auto label = add<kit::Label>({10, 10, 180, 40});
    kit::AttributedString text("红色", kit::TextAttributes{kit::Font::boldSystemFont(30), Color::redColor()});
    text.append("蓝色", kit::TextAttributes{kit::Font::boldSystemFont(30), Color::blueColor()});
    label->setAttributedText(text);
    kit::Canvas canvas = renderer.render(*root);
    int red = 0, blue = 0;
    canvas.forEachPixelIn(label->frame(), [&](int, int, const Color& c) {
        if (c.red > 0.9 && c.blue < 0.1 && c.green < 0.1) ++red;
        if (c.blue > 0.9 && c.red < 0.1 && c.green < 0.1) ++blue;
    });
    EXPECT_GT(red, 50);
    EXPECT_GT(blue, 50);
}

// The clipped view spans x 20 to 80 and y 100 to 130. The blue child starts at -20 and is 200
// wide, so it covers x 0 to 180 in root coordinates, and the 300-wide label runs past x 80.
TEST_F(RendererTest, MasksToBoundsClipsSubviewsAndText) {
    auto clipped = add<kit::View>({20, 100, 60, 30});
    clipped->setMasksToBounds(true);
    auto wide = make<kit::View>(Rect{-20, 5, 200, 10});
    wide->setBackgroundColor(Color::blueColor());
    clipped->addSubview(wide);
    auto label = make<kit::Label>(Rect{0, 15, 300, 15});
    label->setText("一段很长很长的文字超出了裁剪的范围一段很长很长的文字");
    clipped->addSubview(label);
    kit::Canvas canvas = renderer.render(*root);
    // With masking on, only x 20 to 80 of the blue strip shows, so points 15 and 85 stay white.
    EXPECT_TRUE(near(canvas.colorAt({50, 110}), Color::blueColor()));
    EXPECT_TRUE(near(canvas.colorAt({15, 110}), Color::whiteColor()));
    EXPECT_TRUE(near(canvas.colorAt({85, 110}), Color::whiteColor()));
    EXPECT_GT(inkedPixels(canvas, {20, 115, 60, 15}), 20);
    EXPECT_EQ(inkedPixels(canvas, {80, 100, 120, 40}), 0);

    // Turning masking off and rendering again must show the blue strip and the label's text beyond
    // x 80.
    clipped->setMasksToBounds(false);
    canvas = renderer.render(*root);
    EXPECT_TRUE(near(canvas.colorAt({85, 110}), Color::blueColor()));
    EXPECT_GT(inkedPixels(canvas, {80, 115, 120, 15}), 20);
}

// The button spans x 20 to 140 and y 20 to 64. Its 12-point corner radius leaves (20.5, 20.5)
// outside the curve, (21, 42) falls within the 2-point border, and (30, 42) falls in the green
// fill.
TEST_F(RendererTest, RoundedBorderedButtonShowsItsStateTitle) {
    auto button = add<kit::Button>({20, 20, 120, 44}, Color::greenColor());
    button->setCornerRadius(12);
    button->setBorderWidth(2);
    button->setBorderColor(Color::blueColor());
    button->setTitle("登录");
    button->setTitle("已选中", kit::ControlState::Selected);
    button->setTitleColor(Color::blackColor());
    kit::Canvas canvas = renderer.render(*root);
    EXPECT_TRUE(near(canvas.colorAt({20.5, 20.5}), Color::whiteColor()));  // the rounded corner
    EXPECT_TRUE(near(canvas.colorAt({21, 42}), Color::blueColor()));      // the border
    EXPECT_TRUE(near(canvas.colorAt({30, 42}), Color::greenColor()));
    // The title label's frame is in button coordinates, so it is offset by the button's origin of
    // (20, 20) to match the canvas.
    Rect titleArea = button->titleLabel()->frame().offsetBy(20, 20);
    int normalInk = inkedPixels(canvas, titleArea);
    EXPECT_GT(normalInk, 30);

    // Selecting the button switches it to the longer selected title, so its label must grow wider
    // and carry more ink than before.
    button->setSelected(true);
    canvas = renderer.render(*root);
    Rect selectedArea = button->titleLabel()->frame().offsetBy(20, 20);
    EXPECT_GT(selectedArea.width(), titleArea.width());  // the longer title of the selected state
    EXPECT_GT(inkedPixels(canvas, selectedArea), normalInk);
}

// The image is 20×20 points in an 80×40 view. Aspect-fit scales it to 40×40 and centres it at x 20
// to 60, so points 21 and 40 are red while 15 and 65 stay white.
TEST_F(RendererTest, ImagesFollowTheirContentMode) {
    auto view = add<kit::ImageView>({0, 0, 80, 40});
    view->setImage(kit::Image::withColor(Color::redColor(), {20, 20}, 2));
    view->setContentMode(kit::ContentMode::ScaleAspectFit);
    kit::Canvas canvas = renderer.render(*root);
    EXPECT_TRUE(near(canvas.colorAt({40, 20}), Color::redColor()));
    EXPECT_TRUE(near(canvas.colorAt({21, 20}), Color::redColor()));
    EXPECT_TRUE(near(canvas.colorAt({15, 20}), Color::whiteColor()));
    EXPECT_TRUE(near(canvas.colorAt({65, 20}), Color::whiteColor()));

    // TopLeft draws the image unscaled from the origin, covering 0 to 20 in both directions, so
    // (19, 19) is red and (21, 10) is white.
    view->setContentMode(kit::ContentMode::TopLeft);
    canvas = renderer.render(*root);
    EXPECT_TRUE(near(canvas.colorAt({19, 19}), Color::redColor()));
    EXPECT_TRUE(near(canvas.colorAt({21, 10}), Color::whiteColor()));
}

// The block sits at content y 150 and the offset is 100, so it draws at root y 50 to 70: y 60
// reads blue and y 40 reads white.
TEST_F(RendererTest, ScrollOffsetMovesTheContent) {
    auto scroll = add<kit::ScrollView>({0, 0, 200, 100});
    scroll->setContentSize({200, 400});
    auto block = make<kit::View>(Rect{0, 150, 200, 20});
    block->setBackgroundColor(Color::blueColor());
    scroll->addSubview(block);
    scroll->setContentOffset({0, 100});
    kit::Canvas canvas = renderer.render(*root);
    EXPECT_TRUE(near(canvas.colorAt({100, 60}), Color::blueColor()));
    EXPECT_TRUE(near(canvas.colorAt({100, 40}), Color::whiteColor()));
}

// Forty rows of a coloured picture and a text, the colour telling the row.
class Rows : public kit::TableViewDataSource {
public:
    // The same 40 rows are returned whatever section is asked for.
    int numberOfRows(kit::TableView&, int) override { return 40; }
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView& table, const kit::IndexPath& path) override {
        // The "row" identifier resolves to the cell factory that the test registers on the table.
        auto cell = table.dequeueReusableCell("row", path);
        cell->imageView()->setImage(kit::Image::withColor(colorOf(path.row), {30, 30}, 2));
        cell->textLabel()->setText("第" + std::to_string(path.row) + "行商品");
        return cell;
    }
    // Even rows are red and odd rows are blue, so row 6 is red and row 7 is blue.
    static Color colorOf(int row) { return row % 2 ? Color::blueColor() : Color::redColor(); }
};

// With 50-point rows and an offset of 275, row 5 starts at 250, which is -25 on screen. Row 6 then
// covers 25 to 75 and row 7 covers 75 to 125, so y 50 and y 100 fall inside their pictures.
TEST_F(RendererTest, ScrolledTableDrawsTheRowsThatShow) {
    auto rows = std::make_shared<Rows>();
    auto table = add<kit::TableView>({0, 0, 200, 300}, Color::whiteColor());
    table->registerCell("row", [](const std::string& id) {
        return make<kit::TableViewCell>(kit::TableViewCellStyle::Default, id);
    });
    table->setRowHeight(50);
    table->setDataSource(rows);
    table->reloadData();
    table->setContentOffset({0, 275});  // row 5 starts 25 points from the top
    kit::Canvas canvas = renderer.render(*root);
    Rect firstRow = table->convertRectTo(table->cellForRow(kit::IndexPath::forRow(5, 0))->frame(), root.get());
    EXPECT_EQ(firstRow.y(), -25);
    // The lambda scans a one-point strip from x 0 to 80 and keeps the last pure red or blue it
    // finds. If neither appears, it returns a default-constructed Color.
    auto pictureColourAt = [&](double y) {
        Color found;
        canvas.forEachPixelIn({0, y, 80, 1}, [&](int, int, const Color& c) {
            if (c.red > 0.9 && c.green < 0.1) found = Color::redColor();
            if (c.blue > 0.9 && c.green < 0.1) found = Color::blueColor();
        });
        return found;
    };
    EXPECT_EQ(pictureColourAt(50), Rows::colorOf(6));   // rows 6 and 7 show whole
    EXPECT_EQ(pictureColourAt(100), Rows::colorOf(7));
    // This rectangle beside the pictures covers row 6, where its text must show.
    EXPECT_GT(inkedPixels(canvas, {60, 25, 140, 50}), 30);  // the text beside the picture
}

// The bar fills the bottom 49 points of the root, from y 251 to 300. Only the item given a badge
// value gets a badge label, so item 0 has none.
TEST_F(RendererTest, TabBarShowsItsBadges) {
    auto bar = add<kit::TabBar>({0, 251, 200, 49});
    kit::TabBarItem home("首页", kit::Image::withColor(Color::grayColor(), {25, 25}, 2));
    kit::TabBarItem cart("购物车", kit::Image::withColor(Color::grayColor(), {25, 25}, 2));
    cart.setBadgeValue("12");
    bar->setItems({home, cart});
    kit::Canvas canvas = renderer.render(*root);
    ASSERT_EQ(bar->badgeLabel(0), nullptr);
    auto badge = bar->badgeLabel(1);
    ASSERT_NE(badge, nullptr);
    // The badge's bounds are converted into root coordinates so they can index the canvas. The
    // badge must show over 100 red fill pixels and over 10 white pixels for its number.
    Rect where = badge->convertRectTo(badge->bounds(), root.get());
    int red = 0, white = 0;
    canvas.forEachPixelIn(where, [&](int, int, const Color& c) {
        if (c.red > 0.9 && c.green < 0.1 && c.blue < 0.1) ++red;
        if (c.red > 0.9 && c.green > 0.9 && c.blue > 0.9) ++white;
    });
    EXPECT_GT(red, 100);
    EXPECT_GT(white, 10);  // the number on it
    EXPECT_GT(inkedPixels(canvas, bar->itemButtons()[0]->convertRectTo(bar->itemButtons()[0]->bounds(), root.get())), 50);
}

// The 0.5 alpha over white makes red read (1, 0.5, 0.5). The blue child is composited into the
// group first and faded once, giving (0.5, 0.5, 1). Fading each view on its own would instead put
// blue at half strength over the faded red and give (0.5, 0.25, 0.75).
TEST_F(RendererTest, AlphaFadesTheWholeSubtreeAndHiddenViewsDoNotDraw) {
    auto faded = add<kit::View>({0, 0, 100, 100}, Color::redColor());
    faded->setAlpha(0.5);
    auto inner = make<kit::View>(Rect{0, 0, 50, 50});
    inner->setBackgroundColor(Color::blueColor());
    faded->addSubview(inner);
    // The hidden black view covers 100 to 150, so (120, 120) must still read the white root.
    add<kit::View>({100, 100, 50, 50}, Color::blackColor())->setHidden(true);
    kit::Canvas canvas = renderer.render(*root);
    EXPECT_TRUE(near(canvas.colorAt({75, 75}), Color{1, 0.5, 0.5, 1}));
    EXPECT_TRUE(near(canvas.colorAt({25, 25}), Color{0.5, 0.5, 1, 1}));  // the group fades once
    EXPECT_TRUE(near(canvas.colorAt({120, 120}), Color::whiteColor()));
}

// The overlay view draws above every screen, even one added to the window later. Black at 0.8 over
// green (0, 1, 0) leaves 0.2 of the green, which is (0, 0.2, 0).
TEST_F(RendererTest, WindowOverlayIsDrawnAboveItsScreens) {
    auto window = make<kit::Window>(Rect{0, 0, 200, 300});
    auto screen = make<kit::View>(Rect{0, 0, 200, 300});
    screen->setBackgroundColor(Color::greenColor());
    window->addSubview(screen);
    auto hud = make<kit::View>(Rect{50, 100, 100, 100});
    hud->setBackgroundColor(Color::blackColor().withAlpha(0.8));
    window->overlayView()->addSubview(hud);
    window->addSubview(make<kit::View>(Rect{0, 0, 200, 300}));  // a later screen stays below
    kit::Canvas canvas = renderer.render(*window);
    EXPECT_TRUE(near(canvas.colorAt({100, 150}), Color{0, 0.2, 0, 1}));
    EXPECT_TRUE(near(canvas.colorAt({10, 10}), Color::greenColor()));
}

TEST_F(RendererTest, AlertShowsAboveTheScreenThatItDims) {
    auto window = make<kit::Window>(Rect{0, 0, 320, 480});
    window->setBackgroundColor(Color::whiteColor());
    window->makeKeyAndVisible();
    auto alert = make<kit::AlertView>(std::optional<std::string>("提示"), "确定删除吗？", nullptr,
                                      std::optional<std::string>("取消"), std::vector<std::string>{"确定"});
    alert->show();
    scope.advance(1);
    kit::Canvas canvas = renderer.render(*window);
    Color dimmed = canvas.colorAt({5, 5});
    EXPECT_LT(dimmed.red, 0.8);  // the screen behind is dimmed
    ASSERT_FALSE(alert->buttonViews().empty());
    // Passing nullptr converts the button's bounds into window coordinates, matching the canvas of
    // the window.
    Rect button = alert->buttonViews()[0]->convertRectTo(alert->buttonViews()[0]->bounds(), nullptr);
    EXPECT_GT(inkedPixels(canvas, button), 20);  // the button's title, over the dimming
    // The point 3 above the button's top edge lies on the alert panel, which must stay bright
    // above the dimming.
    EXPECT_GT(canvas.colorAt({button.x() + 5, button.y() - 3}).red, 0.9);  // the panel is not dimmed
    // Closes the alert without choosing a button once the checks are done.
    kit::ModalAlert::dismissAllWithoutAnswer();
}

TEST_F(RendererTest, TextFieldShowsPlaceholderThenTextWithCaretWhileFocused) {
    auto window = make<kit::Window>(Rect{0, 0, 200, 300});
    window->setBackgroundColor(Color::whiteColor());
    window->makeKeyAndVisible();
    auto field = make<kit::TextField>(Rect{10, 10, 180, 40});
    field->setPlaceholder("请输入手机号");
    field->setBorderStyle(kit::TextBorderStyle::RoundedRect);
    window->addSubview(field);
    // The caret is recognised by strong blue, little red and middling green. The placeholder grey
    // is recognised by red between 0.6 and 0.9 with blue close to red.
    auto isCaret = [](const Color& c) { return c.blue > 0.9 && c.red < 0.2 && c.green > 0.3 && c.green < 0.6; };
    auto countIn = [&](const kit::Canvas& canvas, auto test) {
        int count = 0;
        canvas.forEachPixelIn(field->frame(), [&](int, int, const Color& c) { count += test(c) ? 1 : 0; });
        return count;
    };
    auto grey = [](const Color& c) { return c.red < 0.9 && c.red > 0.6 && std::abs(c.red - c.blue) < 0.1; };
    kit::Canvas canvas = renderer.render(*window);
    EXPECT_GT(countIn(canvas, grey), 50);  // the placeholder
    EXPECT_EQ(countIn(canvas, isCaret), 0);

    // Focusing the field and typing must show black text and more than 20 caret pixels.
    ASSERT_TRUE(field->becomeFirstResponder());
    field->setText("138");
    canvas = renderer.render(*window);
    EXPECT_GT(inkedPixels(canvas, {10, 10, 180, 40}), 30);  // the text, in black
    int caret = countIn(canvas, isCaret);
    EXPECT_GT(caret, 20);
    // The caret stands after the text, not at the field's left edge.
    int leftOfText = 0;
    // These are the first 12 points of the field, x 10 to 22, which must hold no caret.
    canvas.forEachPixelIn({10, 10, 12, 40}, [&](int, int, const Color& c) { leftOfText += isCaret(c) ? 1 : 0; });
    EXPECT_EQ(leftOfText, 0);
    // Ending editing must remove the caret again.
    window->endEditing();
    canvas = renderer.render(*window);
    EXPECT_EQ(countIn(canvas, isCaret), 0);
}

// The PNG must be 400 pixels wide, which is 200 points at scale 2, and colorAt on the decoded
// image takes pixel coordinates.
TEST_F(RendererTest, WritesAPngThatDecodesAtPixelSize) {
    testing_support::TemporaryFolder folder;
    add<kit::View>({0, 0, 100, 100}, Color::blueColor());
    std::string error;
    ASSERT_TRUE(renderer.writePng(*root, folder / "shot.png", &error)) << error;
    kit::Image image = kit::Image::fromFile(folder / "shot.png");
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixelWidth(), 400);
    EXPECT_TRUE(near(image.colorAt(10, 10), Color::blueColor()));
    // Writing into a folder that does not exist must return false and leave a message in error.
    EXPECT_FALSE(renderer.writePng(*root, folder / "missing/folder/shot.png", &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
