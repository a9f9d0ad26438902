// The progress HUD: modes, timed hiding on the run loop's clock, what stays in the view, and
// touches it swallows while shown.

#include <gtest/gtest.h>

#include "UiTestScope.h"
#include "kit/ui/Button.h"
#include "kit/ui/ProgressHUD.h"
#include "kit/ui/Touch.h"
#include "kit/ui/Window.h"

using namespace kit;

namespace {

// A full-window button sits behind every HUD and counts TouchUpInside, so the count shows whether
// a shown HUD let a tap through.
class HudTest : public ::testing::Test {
protected:
    kit::testing::UiTestScope scope;
    std::shared_ptr<Window> window = make<Window>(Rect{0, 0, 320, 568});
    std::shared_ptr<Button> behind = make<Button>(Rect{0, 0, 320, 568});
    int taps = 0;

    void SetUp() override {
        // The window becomes key and visible before the HUD tests add subviews.
        window->makeKeyAndVisible();
        behind->setTitle("下面");
        behind->addAction([this](Control&) { ++taps; }, ControlEvent::TouchUpInside);
        window->addSubview(behind);
    }
};

}  // namespace

TEST_F(HudTest, SharedSpinnerHudHidesButStaysAndShowsAgain) {
    auto hud = make<ProgressHUD>(window->bounds());
    window->addSubview(hud);
    hud->setLabelText("请稍等...");
    hud->show(true);
    // Layout runs first, so the bezel's centre and the label are checked after positioning.
    window->layoutIfNeeded();
    EXPECT_TRUE(hud->isShowing());
    EXPECT_TRUE(hud->indicator()->isAnimating());
    EXPECT_TRUE(Touch::showsText(*window, "请稍等..."));
    EXPECT_EQ(hud->bezel()->center(), window->bounds().center());
    // The point lies inside the HUD's full-window bounds, over the button below.
    Touch::tap(*window, {160, 400});
    EXPECT_EQ(taps, 0);  // the HUD swallows the tap

    int completions = 0;
    hud->setCompletionBlock([&] { ++completions; });
    // The label leaves the window as soon as hide is called. The completion block, however, runs
    // only after the animation duration elapses on the test clock.
    hud->hide(true);
    EXPECT_FALSE(Touch::showsText(*window, "请稍等..."));
    scope.advance(ProgressHUD::AnimationDuration);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(hud->superview(), window);  // kept for the next use
    Touch::tap(*window, {160, 400});
    // Once hidden, the HUD no longer takes touches, so the same tap now reaches the button.
    EXPECT_EQ(taps, 1);

    hud->setLabelText("请连接网络");
    hud->show(true);
    // A delayed hide keeps the HUD up for the delay: it is still showing at 0.9 s and gone by 0.9
    // + 0.2 = 1.1 s.
    hud->hide(true, 1.0);
    scope.advance(0.9);
    EXPECT_TRUE(hud->isShowing());
    scope.advance(0.2);
    EXPECT_FALSE(hud->isShowing());
}

TEST_F(HudTest, ALaterShowCallsOffAnEarlierDelayedHide) {
    auto hud = make<ProgressHUD>(window->bounds());
    window->addSubview(hud);
    hud->show(false);
    hud->hide(true, 1.0);
    scope.advance(0.5);
    hud->show(false);  // a new request's HUD must not vanish with the old timer
    // By this point 1.5 s have passed, beyond the first hide's 1.0 s delay, yet the HUD still
    // shows. The later show therefore dropped that timer.
    scope.advance(1.0);
    EXPECT_TRUE(hud->isShowing());
}

TEST_F(HudTest, TextAndSuccessMessagesGoAwayAfterTheirTime) {
    // The convenience call adds its own HUD to the window and schedules its removal after 1.5 s.
    auto text = ProgressHUD::showText(*window, "已加入购物车", 1.5);
    window->layoutIfNeeded();
    EXPECT_EQ(text->mode(), ProgressHUDMode::Text);
    EXPECT_FALSE(text->indicator()->isAnimating());
    EXPECT_TRUE(text->indicator()->isHidden());
    EXPECT_EQ(ProgressHUD::HUDForView(*window), text);
    // After the display time plus the hide animation, the HUD is taken out of the window and
    // HUDForView finds none.
    scope.advance(1.5 + ProgressHUD::AnimationDuration);
    EXPECT_EQ(text->superview(), nullptr);
    EXPECT_EQ(ProgressHUD::HUDForView(*window), nullptr);

    auto success = ProgressHUD::showSuccess(*window, "支付成功", 2);
    window->layoutIfNeeded();
    ASSERT_TRUE(success->customView());
    EXPECT_FALSE(success->customView()->isHidden());
    Image icon = ProgressHUD::successIcon();
    EXPECT_EQ(icon.size(), (Size{37, 37}));
    EXPECT_EQ(icon.colorAt(15, 26).alpha, 1);  // on the check's stroke
    EXPECT_EQ(icon.colorAt(2, 2).alpha, 0);
    // The success icon's custom view ends above the top of the label.
    EXPECT_LT(success->customView()->frame().maxY(), success->label()->frame().minY() + 1e-9);
    // True means a HUD was found and removed at once; a second call finds none and returns false.
    EXPECT_TRUE(ProgressHUD::hideHUDForView(*window, false));
    EXPECT_EQ(success->superview(), nullptr);
    EXPECT_FALSE(ProgressHUD::hideHUDForView(*window, false));
}
