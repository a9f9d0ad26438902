// Buttons: per-state content with fallback to the normal state, target-action through real
// touches on a window, and the placement of image and title.

#include <gtest/gtest.h>

#include "UiTestScope.h"
#include "kit/ui/Button.h"
#include "kit/ui/Touch.h"
#include "kit/ui/Window.h"

using namespace kit;

namespace {

const Color kAccent = Color::fromRGB(239, 72, 36);
const Color kGrey = Color::fromRGB(51, 51, 51);

class ButtonTest : public ::testing::Test {
protected:
    kit::testing::UiTestScope scope;
    std::shared_ptr<Window> window = make<Window>(Rect{0, 0, 320, 568});
    // The button's frame is 120 by 44, so the layout checks below expect its content to centre at
    // x 60 and y 22.
    std::shared_ptr<Button> button = make<Button>(Rect{20, 100, 120, 44});

    void SetUp() override {
        window->makeKeyAndVisible();
        window->addSubview(button);
    }
};

}  // namespace

TEST_F(ButtonTest, StatesWithoutTheirOwnContentShowTheNormalState) {
    Image normalIcon = Image::withColor(kGrey, {20, 20});
    Image selectedIcon = Image::withColor(kAccent, {20, 20});
    button->setTitle("收藏");
    button->setTitleColor(kGrey);
    button->setTitleColor(kAccent, ControlState::Selected);
    button->setImage(normalIcon);
    button->setImage(selectedIcon, ControlState::Selected);

    // Normal and Disabled have no colour or image of their own, so they show the normal ones.
    // Selected has its own colour and image but no title, so its title falls back to the normal
    // "收藏".
    struct Case {
        bool selected, enabled;
        std::string title;
        Color color;
        const Image* image;
    } cases[] = {
        {false, true, "收藏", kGrey, &normalIcon},
        {true, true, "收藏", kAccent, &selectedIcon},
        {false, false, "收藏", kGrey, &normalIcon},
    };
    for (const Case& c : cases) {
        button->setSelected(c.selected);
        button->setEnabled(c.enabled);
        EXPECT_EQ(button->currentTitle(), c.title);
        EXPECT_EQ(button->titleLabel()->textColor(), c.color);
        EXPECT_TRUE(button->imageView()->image().sameAs(*c.image));
    }
    button->setEnabled(true);
    button->setSelected(true);
    // The button is already selected, so its own title for Selected shows at once, on both
    // displayedText and the title label.
    button->setTitle("已收藏", ControlState::Selected);
    EXPECT_EQ(button->displayedText(), "已收藏");
    EXPECT_EQ(button->titleLabel()->text(), "已收藏");
    // titleForState gives only a state's own title, without falling back: Disabled has none, so it
    // yields "".
    EXPECT_EQ(button->titleForState(ControlState::Normal), "收藏");
    EXPECT_EQ(button->titleForState(ControlState::Disabled), "");
    // The optional is empty because Highlighted has no colour of its own.
    EXPECT_FALSE(button->titleColorForState(ControlState::Highlighted).has_value());

    button->setTitle("", ControlState::Selected);  // removing the state's own title falls back again
    EXPECT_EQ(button->currentTitle(), "收藏");
    // A new button with no colour set uses white for its title.
    EXPECT_EQ(make<Button>()->currentTitleColor(), Color::whiteColor());
}

TEST_F(ButtonTest, TouchUpInsideRunsTheActionsOnlyWhenEnabledAndVisible) {
    button->setTitle("立即购买");
    int taps = 0, downs = 0;
    // this is the key for both targets. removeTarget later takes away only the TouchUpInside
    // action, so the TouchDown count still rises, to 2.
    button->addTarget(this, [&](Control&) { ++taps; }, ControlEvent::TouchUpInside);
    button->addTarget(this, [&](Control&) { ++downs; }, ControlEvent::TouchDown);

    // tapText finds the button by its text and touches down and up on it. Each event runs its
    // action once, and the highlight is gone after the touch ends.
    EXPECT_TRUE(Touch::tapText(*window, "立即购买"));
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(downs, 1);
    EXPECT_FALSE(button->isHighlighted());

    button->setEnabled(false);
    // center() is in the window's coordinates, since the button is a direct subview; while
    // disabled, the tap there runs no action.
    Touch::tap(*window, button->center());
    EXPECT_EQ(taps, 1);

    button->setEnabled(true);
    button->setHidden(true);
    // A hidden button takes no tap: tap returns false and runs no action.
    EXPECT_FALSE(Touch::tap(*button));
    EXPECT_EQ(taps, 1);

    button->setHidden(false);
    button->removeTarget(this, ControlEvent::TouchUpInside);
    Touch::tap(*button);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(downs, 2);
}

TEST_F(ButtonTest, ImageAndTitleSitSideBySideAndInsetsMoveThem) {
    button->setTitle("分享");
    button->setImage(Image::withColor(kGrey, {20, 20}));
    button->layoutIfNeeded();
    Rect image = button->imageView()->frame();
    Rect title = button->titleLabel()->frame();
    EXPECT_EQ(image.size, (Size{20, 20}));
    // The image sits directly left of the title, and the pair is centred: halfway between the
    // image's left edge and the title's right edge lies at 60, half of 120.
    EXPECT_NEAR(image.maxX(), title.minX(), 1e-9);
    EXPECT_NEAR((image.minX() + title.maxX()) / 2, 60, 1e-9);  // centred together
    EXPECT_NEAR(image.midY(), 22, 1e-9);
    EXPECT_NEAR(title.midY(), 22, 1e-9);

    // The usual swap: title moved left by the image's width, image right by the title's.
    double titleWidth = title.width();
    // A title inset of -20 left and 20 right moves the title 20 points left, the image's width.
    // The image insets move the image right by the title's width, so the two swap places.
    button->setTitleEdgeInsets(EdgeInsets{0, -20, 0, 20});
    button->setImageEdgeInsets(EdgeInsets{0, titleWidth, 0, -titleWidth});
    button->layoutIfNeeded();
    EXPECT_NEAR(button->titleLabel()->frame().minX(), image.minX(), 1e-9);
    EXPECT_NEAR(button->imageView()->frame().minX(), button->titleLabel()->frame().maxX(), 1e-9);

    // With left alignment and no image insets, the image starts at 0. The title follows at 20, the
    // image's width, plus its left inset of 10, which makes 30.
    button->setContentHorizontalAlignment(ContentHorizontalAlignment::Left);
    button->setTitleEdgeInsets(EdgeInsets{0, 10, 0, 0});
    button->setImageEdgeInsets({});
    button->layoutIfNeeded();
    EXPECT_EQ(button->imageView()->frame().minX(), 0);
    EXPECT_EQ(button->titleLabel()->frame().minX(), 30);
}

TEST_F(ButtonTest, SizeThatFitsHoldsImageTitleAndContentInsets) {
    auto plain = make<Button>();
    plain->setTitle("确定");
    Size title = plain->titleLabel()->sizeThatFits({});
    plain->setContentEdgeInsets(EdgeInsets{5, 10, 5, 10});
    plain->setImage(Image::withColor(kGrey, {16, 30}));
    plain->sizeToFit();
    // The width is the title plus the 16-point image plus 10 + 10 content insets. The height is
    // the taller of title and image (30) plus 5 + 5.
    EXPECT_EQ(plain->size(), (Size{title.width + 16 + 20, std::max(title.height, 30.0) + 10}));

    // A 200 by 60 background is larger than the content, so sizeToFit takes its size. Its view is
    // shown and fills the bounds.
    plain->setBackgroundImage(Image::withColor(kAccent, {200, 60}).stretchable(EdgeInsets{5, 5, 5, 5}));
    plain->sizeToFit();
    EXPECT_EQ(plain->size(), (Size{200, 60}));
    plain->layoutIfNeeded();
    EXPECT_FALSE(plain->backgroundImageView()->isHidden());
    EXPECT_EQ(plain->backgroundImageView()->frame(), plain->bounds());
}
