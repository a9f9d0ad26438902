// Tab bar controllers: switching tabs (by a tap, with the delegate's say) in the platform's
// appearance order, the tab bar hiding under a screen pushed while the pusher's
// hides-bottom-bar flag was set, tapping the selected tab, and items with titles and badges.

#include <gtest/gtest.h>

#include "ScreenLog.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/ScreenTouch.h"
#include "kit/ui/TabBarController.h"
#include "kit/ui/Touch.h"
#include "kit/ui/Window.h"

using namespace kit;
using kit::testing::LoggingScreen;

namespace {

// Like the home container: it clears its own flag when it goes out of sight.
class ContainerScreen : public LoggingScreen {
public:
    using LoggingScreen::LoggingScreen;
    void viewWillDisappear(bool animated) override {
        if (hidesBottomBarWhenPushed()) setHidesBottomBarWhenPushed(false);
        LoggingScreen::viewWillDisappear(animated);
    }
};

class Gate : public TabBarControllerDelegate {
public:
    bool allow = true;
    std::vector<std::string> selected;
    bool shouldSelectViewController(TabBarController&, ViewController&) override { return allow; }
    void didSelectViewController(TabBarController& tabs, ViewController&) override {
        selected.push_back(std::to_string(tabs.selectedIndex()));
    }
};

class TabBarTest : public ::testing::Test {
protected:
    kit::testing::ScreensTestScope scope;
    std::shared_ptr<kit::testing::Log> log = std::make_shared<kit::testing::Log>();
    std::shared_ptr<Window> window = make<Window>(Rect{0, 0, 375, 667});
    std::shared_ptr<ContainerScreen> home = make<ContainerScreen>("Home", log);
    std::shared_ptr<LoggingScreen> mine = make<LoggingScreen>("Mine", log);
    std::shared_ptr<NavigationController> homeStack = make<NavigationController>(home);
    std::shared_ptr<NavigationController> mineStack = make<NavigationController>(mine);
    std::shared_ptr<TabBarController> tabs = make<TabBarController>();
    std::shared_ptr<Gate> gate = std::make_shared<Gate>();

    void SetUp() override {
        home->setTabBarItem(TabBarItem("首页", {}));
        mine->setTitle("我的");
        tabs->setViewControllers({homeStack, mineStack});
        tabs->setDelegate(gate);
        window->setRootViewController(tabs);
        window->makeKeyAndVisible();
        log->clear();
    }

    bool barHidden() { return tabs->tabBar()->isHidden(); }
};

TEST_F(TabBarTest, SwitchingTabsByTapFollowsTheAppearanceOrder) {
    EXPECT_TRUE(Touch::showsText(*window, "首页"));
    EXPECT_TRUE(Touch::showsText(*window, "我的"));
    ASSERT_TRUE(ScreenTouch::switchTab(*window, 1));
    EXPECT_EQ(*log, (kit::testing::Log{"Mine didLoad", "Home willDisappear", "Mine willAppear", "Home didDisappear",
                                       "Mine didAppear"}));
    EXPECT_EQ(tabs->selectedViewController(), mineStack);
    EXPECT_EQ(gate->selected, (std::vector<std::string>{"1"}));
    EXPECT_EQ(mine->tabBarController(), tabs);

    // The delegate may refuse; selecting in code does not ask it.
    log->clear();
    gate->allow = false;
    ScreenTouch::switchTab(*window, 0);
    EXPECT_EQ(tabs->selectedIndex(), 1);
    EXPECT_TRUE(log->empty());
    tabs->setSelectedIndex(0);
    EXPECT_EQ(tabs->selectedIndex(), 0);
    tabs->setSelectedIndex(7);  // out of range: ignored
    EXPECT_EQ(tabs->selectedIndex(), 0);
}

TEST_F(TabBarTest, TheBarHidesUnderAScreenPushedWhileThePushersFlagIsSet) {
    home->setHidesBottomBarWhenPushed(true);
    auto detail = make<LoggingScreen>("Detail", log);
    homeStack->pushViewController(detail, false);
    EXPECT_TRUE(barHidden());
    EXPECT_FALSE(home->hidesBottomBarWhenPushed());  // cleared while it disappeared

    // It stays hidden further up the stack, and shows again back at the root.
    homeStack->pushViewController(make<LoggingScreen>("More", log), false);
    EXPECT_TRUE(barHidden());
    homeStack->popViewController(false);
    EXPECT_TRUE(barHidden());
    homeStack->popViewController(false);
    EXPECT_FALSE(barHidden());

    // Pushed without the flag: the bar stays.
    homeStack->pushViewController(make<LoggingScreen>("Plain", log), false);
    EXPECT_FALSE(barHidden());
    EXPECT_TRUE(ScreenTouch::switchTab(*window, 1));
}

TEST_F(TabBarTest, APushOnAnotherTabsStackHidesTheBarWhenThatTabShows) {
    mineStack->view();
    mine->setHidesBottomBarWhenPushed(true);
    mineStack->pushViewController(make<LoggingScreen>("Orders", log), true);
    EXPECT_FALSE(barHidden());  // the selected tab is still the home tab
    tabs->setSelectedIndex(1);
    EXPECT_TRUE(barHidden());
    EXPECT_FALSE(ScreenTouch::switchTab(*window, 0));  // a hidden bar cannot be tapped
    tabs->setSelectedIndex(0);
    EXPECT_FALSE(barHidden());
}

TEST_F(TabBarTest, TappingTheSelectedTabPopsItsStackToTheRoot) {
    homeStack->pushViewController(make<LoggingScreen>("Detail", log), false);
    ASSERT_TRUE(ScreenTouch::switchTab(*window, 0));
    scope.advance(1);
    EXPECT_EQ(homeStack->topViewController(), home);
    EXPECT_EQ(tabs->selectedIndex(), 0);
}

TEST_F(TabBarTest, ItemsShowTitlesAndBadges) {
    auto& buttons = tabs->tabBar()->itemButtons();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->frame(), (Rect{0, 0, 187.5, 49}));
    EXPECT_EQ(tabs->tabBar()->frame(), (Rect{0, 667 - 49, 375, 49}));
    EXPECT_FALSE(tabs->tabBar()->badgeLabel(1));
    mine->tabBarItem().setBadgeValue("3");
    auto badge = tabs->tabBar()->badgeLabel(1);
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->text(), "3");
    mine->tabBarItem().setBadgeValue("");
    EXPECT_FALSE(tabs->tabBar()->badgeLabel(1));
}

}  // namespace
