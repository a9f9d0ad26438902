// Navigation stacks: the appearance order on push and pop (animated ones finishing on the
// clock), pop to root and to a screen, the bar's title, items and back button, the hidden bar,
// pop-ups above the screens, and screens that cannot be pushed.

#include <gtest/gtest.h>

#include "ScreenLog.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/ScreenTouch.h"
#include "kit/ui/Touch.h"
#include "kit/ui/Window.h"

using namespace kit;
using kit::testing::LoggingScreen;

namespace {

class NavigationTest : public ::testing::Test {
protected:
    kit::testing::ScreensTestScope scope;
    // Shared by every screen made through screen(), so one list records all lifecycle calls in the
    // order they happen and tests compare whole sequences.
    std::shared_ptr<kit::testing::Log> log = std::make_shared<kit::testing::Log>();
    std::shared_ptr<Window> window = make<Window>(Rect{0, 0, 375, 667});

    std::shared_ptr<LoggingScreen> screen(const std::string& name) { return make<LoggingScreen>(name, log); }

    // Puts root in a new stack as the window's root and shows it, then clears the log so each test
    // sees only its own calls, not the root's first appearance.
    std::shared_ptr<NavigationController> showStack(const std::shared_ptr<ViewController>& root) {
        auto navigation = make<NavigationController>(root);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        log->clear();
        return navigation;
    }
};

TEST_F(NavigationTest, PushAndPopCallTheScreensInThePlatformsOrder) {
    auto a = screen("A");
    auto navigation = showStack(a);
    auto b = screen("B");
    navigation->pushViewController(b, false);
    // An unanimated push loads the new screen, then interleaves the will and did calls of the
    // leaving and arriving screens, all before it returns.
    EXPECT_EQ(*log, (kit::testing::Log{"B didLoad", "A willDisappear", "B willAppear", "A didDisappear", "B didAppear"}));
    EXPECT_EQ(b->navigationController(), navigation);
    EXPECT_TRUE(b->view()->isDescendantOf(window.get()));
    // Only the top screen's view is in the window: the covered screen's view is taken out.
    EXPECT_FALSE(a->view()->superview());

    log->clear();
    // An animated pop returns the popped screen at once but logs only the will calls; the did
    // calls wait for the transition time on the scope's clock.
    auto popped = navigation->popViewController(true);
    EXPECT_EQ(popped, b);
    EXPECT_EQ(*log, (kit::testing::Log{"B willDisappear", "A willAppear"}));
    scope.advance(ViewController::transitionDuration);
    EXPECT_EQ(*log, (kit::testing::Log{"B willDisappear", "A willAppear", "B didDisappear", "A didAppear"}));
    // Once the pop finishes, the popped screen no longer points at the stack.
    EXPECT_EQ(b->navigationController(), nullptr);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);

    // The root is never popped; the view loads once for every appearance.
    log->clear();
    EXPECT_EQ(navigation->popViewController(false), nullptr);
    navigation->pushViewController(b, false);
    // Pushing the same screen again does not load its view a second time.
    EXPECT_EQ(std::count(log->begin(), log->end(), "B didLoad"), 0);
}

TEST_F(NavigationTest, AnimatedPushFinishesOnTheClockOrWhenTheNextChangeComes) {
    auto navigation = showStack(screen("A"));
    navigation->pushViewController(screen("B"), true);
    EXPECT_EQ(log->back(), "B willAppear");
    // Started before B's transition ends, C's push first logs B's outstanding did calls, then only
    // C's load and will calls.
    navigation->pushViewController(screen("C"), true);  // finishes B's push first
    EXPECT_EQ(*log, (kit::testing::Log{"B didLoad", "A willDisappear", "B willAppear", "A didDisappear", "B didAppear",
                                       "C didLoad", "B willDisappear", "C willAppear"}));
    // One second on the clock is expected to end C's transition.
    scope.advance(1);
    EXPECT_EQ(log->back(), "C didAppear");
}

TEST_F(NavigationTest, PopToRootAndToAScreenSkipTheScreensBetween) {
    auto a = screen("A"), b = screen("B"), c = screen("C"), d = screen("D");
    auto navigation = showStack(a);
    for (auto& s : {b, c, d}) navigation->pushViewController(s, false);
    log->clear();
    auto popped = navigation->popToViewController(b, false);
    EXPECT_EQ(popped, (std::vector<ViewController::Ptr>{c, d}));
    // Only the top screen and the target get appearance calls; C, between them, is removed without
    // any.
    EXPECT_EQ(*log, (kit::testing::Log{"D willDisappear", "B willAppear", "D didDisappear", "B didAppear"}));
    // A screen not in the stack pops nothing, and the stack stays A, B, as the pop to root below
    // shows.
    EXPECT_TRUE(navigation->popToViewController(screen("X"), false).empty());
    navigation->pushViewController(c, false);
    // The popped screens come back in stack order, bottom first.
    EXPECT_EQ(navigation->popToRootViewController(false), (std::vector<ViewController::Ptr>{b, c}));
    EXPECT_EQ(navigation->topViewController(), a);
}

TEST_F(NavigationTest, ScreensThatCannotBePushedAreRefused) {
    auto a = screen("A");
    auto navigation = showStack(a);
    navigation->pushViewController(a, false);        // already on the stack
    navigation->pushViewController(nullptr, false);  // nothing
    auto other = make<NavigationController>(screen("B"));
    navigation->pushViewController(other->topViewController(), false);  // in another stack
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    // None of the three pushes changed the stack or called a screen.
    EXPECT_TRUE(log->empty());
}

TEST_F(NavigationTest, TheBarShowsTitleItemsAndABackButtonThatPops) {
    auto a = screen("A");
    a->setTitle("首页");
    auto navigation = showStack(a);
    auto bar = navigation->navigationBar();
    // The bar sits under the top 20 points and is 44 high.
    EXPECT_EQ(bar->frame(), (Rect{0, 20, 375, 44}));
    EXPECT_EQ(bar->titleLabel()->text(), "首页");
    EXPECT_FALSE(bar->showsBackButton());

    int taps = 0;
    auto b = screen("B");
    b->navigationItem()->setTitle("详情");
    b->navigationItem()->setRightBarButtonItem(
        BarButtonItem::withTitle("筛选", BarButtonItemStyle::Plain, [&taps](BarButtonItem&) { ++taps; }));
    navigation->pushViewController(b, false);
    EXPECT_EQ(bar->titleLabel()->text(), "详情");
    EXPECT_TRUE(bar->showsBackButton());
    // Tapping the right item's title runs its handler once.
    ASSERT_TRUE(Touch::tapText(*window, "筛选"));
    EXPECT_EQ(taps, 1);

    // A title view replaces the title; a left item replaces the back button.
    auto titleView = make<Label>(Rect{0, 0, 80, 30});
    titleView->setText("Kelvora");
    b->navigationItem()->setTitleView(titleView);
    // With a title view the title label is emptied and the view's own text shows instead.
    EXPECT_EQ(bar->titleLabel()->text(), "");
    EXPECT_TRUE(Touch::showsText(*window, "Kelvora"));

    // Starts an animated pop; the clock must run before the root is on top again.
    ASSERT_TRUE(ScreenTouch::pressBack(*window));
    scope.advance(1);
    EXPECT_EQ(navigation->topViewController(), a);
    EXPECT_FALSE(ScreenTouch::pressBack(*window));  // the root shows no back button
}

TEST_F(NavigationTest, AppearanceSettingsReachTheBars) {
    Appearance::shared().navigationBar.titleText.color = Color::fromRGB(102, 102, 102);
    Appearance::shared().navigationBar.titleText.font = Font::named("STHeitiSC-Light", 17);
    // Set before the stack is built so the bars pick them up; an offset this large moves back
    // titles off the screen, yet the button still pops.
    Appearance::shared().barButtonItem.backButtonTitleOffset = {-1e18, -1e18};
    auto navigation = showStack(screen("A"));
    navigation->pushViewController(screen("B"), false);
    auto bar = navigation->navigationBar();
    EXPECT_EQ(bar->titleColor(), Color::fromRGB(102, 102, 102));
    EXPECT_EQ(bar->titleLabel()->font().name(), "STHeitiSC-Light");
    ASSERT_TRUE(bar->backButton());
    EXPECT_EQ(bar->backButton()->currentTitle(), "");  // the titles are moved off the screen
    EXPECT_TRUE(ScreenTouch::pressBack(*window));
}

TEST_F(NavigationTest, HiddenBarAndPopUpsAboveTheScreens) {
    auto navigation = showStack(screen("A"));
    navigation->setNavigationBarHidden(true);
    EXPECT_TRUE(navigation->navigationBar()->isHidden());
    // With the bar hidden there is no back button to press.
    EXPECT_FALSE(ScreenTouch::pressBack(*window));

    auto popUp = make<View>(Rect{0, 0, 375, 667});
    navigation->view()->addSubview(popUp);
    auto b = screen("B");
    navigation->pushViewController(b, false);
    // The pushed screen goes under the pop-up that is already there.
    EXPECT_EQ(navigation->view()->subviews().back(), popUp);
    // The pushed screen's view goes into the content view, which lies under the pop-up.
    EXPECT_TRUE(b->view()->isDescendantOf(navigation->contentView().get()));
    popUp->removeFromSuperview();

    // A screen under a hidden bar brings its own, whose left item goes back.
    auto ownBar = make<NavigationBar>(Rect{0, 0, 375, 64});
    ownBar->setTintColor(Color::whiteColor());
    auto item = std::make_shared<NavigationItem>("详情");
    // Captured weakly, since the handler lives in a bar inside a pushed screen's view; once the
    // stack is gone a tap does nothing.
    std::weak_ptr<NavigationController> weakNavigation = navigation;
    item->setLeftBarButtonItem(BarButtonItem::withTitle("返回", BarButtonItemStyle::Plain, [weakNavigation](BarButtonItem&) {
        if (auto nav = weakNavigation.lock()) nav->popViewController(true);
    }));
    ownBar->pushNavigationItem(item);
    b->view()->addSubview(ownBar);
    auto backView = std::dynamic_pointer_cast<Button>(item->leftBarButtonItem()->view());
    ASSERT_TRUE(backView);
    EXPECT_EQ(backView->currentTitleColor(), Color::whiteColor());
    // The bar is 64 high, so the item's middle is at 42, below the top 20 points.
    EXPECT_DOUBLE_EQ(backView->frame().y() + backView->height() / 2, 20 + 22);  // centred in the bottom 44 points
    ASSERT_TRUE(ScreenTouch::pressBack(*window));
    scope.advance(1);
    // The pop has put the root back on top.
    EXPECT_EQ(navigation->topViewController()->view(), navigation->viewControllers().front()->view());
}

}  // namespace
