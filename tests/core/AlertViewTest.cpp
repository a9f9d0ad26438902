// The self-removing alert view: its ignore button takes it and its mask off the screen, and what
// lay below takes touches again.

#include "core/AlertView.h"

#include <gtest/gtest.h>

#include "kit/ui/Button.h"
#include "kit/ui/Device.h"
#include "kit/ui/Touch.h"
#include "kit/ui/Window.h"
#include "tests/ui/UiTestScope.h"

namespace {

TEST(AlertViewTest, IgnoreRemovesTheAlertWithItsMaskAndLeavesTheScreenUsable) {
    kit::testing::UiTestScope scope;
    auto window = kit::make<kit::Window>(kit::Device::current().screenBounds());
    window->makeKeyAndVisible();
    int taps = 0;
    auto below = kit::make<kit::Button>(window->bounds());
    below->setTitle("下面的按钮");
    below->addAction([&](kit::Control&) { ++taps; }, kit::ControlEvent::TouchUpInside);
    window->addSubview(below);

    auto before = window->subviews();
    auto alert = kelvora::AlertView::alertView();
    alert->messageLabel()->setText("库存不足");
    window->addSubview(alert);
    auto mask = alert->maskView();
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->superview(), alert);
    EXPECT_EQ(alert->frame(), window->bounds());
    EXPECT_FALSE(kit::Touch::tap(*below));  // covered
    EXPECT_TRUE(kit::Touch::showsText(*window, "库存不足"));

    ASSERT_TRUE(kit::Touch::tapText(*window, kelvora::AlertView::ignoreTitle));
    EXPECT_EQ(alert->superview(), nullptr);
    EXPECT_EQ(mask->superview(), alert);  // the mask went with the alert, not elsewhere
    EXPECT_EQ(window->subviews(), before);
    EXPECT_FALSE(kit::Touch::showsText(*window, "库存不足"));
    ASSERT_TRUE(kit::Touch::tap(*below));
    EXPECT_EQ(taps, 1);

    mask.reset();
    alert.reset();
    scope.advance(1);
}

}  // namespace
