/*
 * Tests two screen classes. BaseViewController adds its own black navigation bar with a back
 * button only when the surrounding navigation controller hides its bar. BaseView is a full-screen
 * pop-up with a black cover control behind a white panel (foldsView) that slides into view on show
 * and out on hide. The fixture provides window, root and advance(seconds), which the tests use to
 * let view loading, pushes, pops and animations run. The BaseView tests place the panel themselves
 * through popUp, then check the open and closed positions, the cover's alpha, where taps land, an
 * interrupted close, and a view released while it is closing.
 */
#include "core/BaseView.h"
#include "core/BaseViewController.h"

#include <gtest/gtest.h>

#include "kit/ui/BarButtonItem.h"
#include "kit/ui/Device.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Screen.h"
#include "kit/ui/ScreenTouch.h"
#include "kit/ui/Touch.h"
#include "kit/ui/Window.h"
#include "tests/support/ShopFixture.h"

using kelvora::BaseView;
using kelvora::BaseViewController;

namespace {

// With createNavigationItemLeftBack returning false, the own bar is built without a left back
// item.
class NoBackScreen : public BaseViewController {
public:
    bool createNavigationItemLeftBack() const override { return false; }
};

}  // namespace

class BaseViewControllerTest : public ShopFixture {
protected:
    // A navigation stack in the window whose bar is hidden (or not) before its screens load.
    std::shared_ptr<kit::NavigationController> stack(bool barHidden, const std::shared_ptr<kit::ViewController>& first) {
        auto navigation = kit::make<kit::NavigationController>(first);
        // The bar is hidden, and the controller made root, before time advances, so the bar state
        // is already in place when the screen's view loads.
        navigation->setNavigationBarHidden(barHidden);
        window->setRootViewController(navigation);
        advance(1);
        return navigation;
    }
};

TEST_F(BaseViewControllerTest, ScreenUnderAVisibleBarHasNoBarOfItsOwn) {
    auto screen = kit::make<BaseViewController>();
    stack(false, screen);
    ASSERT_TRUE(screen->isViewLoaded());
    // With the stack's bar visible, the screen creates neither a bar nor an item.
    EXPECT_EQ(screen->navBar(), nullptr);
    EXPECT_EQ(screen->navItem(), nullptr);
    // Dark status-bar text over the light bar, so the clock can be read.
    EXPECT_EQ(screen->preferredStatusBarStyle(), kit::StatusBarStyle::Default);
}

TEST_F(BaseViewControllerTest, ScreenUnderAHiddenBarBuildsABlackBarWithABackButton) {
    auto screen = kit::make<BaseViewController>();
    stack(true, screen);
    auto bar = screen->navBar();
    ASSERT_TRUE(bar);
    const double width = kit::Screen::main().width();
    // From system 7 on the bar is 64 high, against the 44-high frame expected in the pre-7 test.
    EXPECT_EQ(bar->frame(), (kit::Rect{0, 0, width, 64}));  // reaches under the status bar
    // The own bar must be the last subview, on top of the screen's content.
    EXPECT_EQ(screen->view()->subviews().back(), bar);
    EXPECT_EQ(bar->barTintColor(), kit::Color::blackColor());
    EXPECT_EQ(bar->tintColor(), kit::Color::whiteColor());
    EXPECT_EQ(bar->titleTextAttributes().color, kit::Color::whiteColor());
    ASSERT_TRUE(screen->navItem());
    EXPECT_EQ(bar->topItem(), screen->navItem());
    auto back = screen->navItem()->leftBarButtonItem();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->image().name(), "item_back");
    EXPECT_EQ(screen->preferredStatusBarStyle(), kit::StatusBarStyle::LightContent);
}

TEST_F(BaseViewControllerTest, BeforeSystemSevenTheOwnBarIsFortyFourHighBelowTheStatusBarArea) {
    // Any version string below 7 selects the shorter bar.
    kit::Device::current().setSystemVersion("6.1.3");
    auto screen = kit::make<BaseViewController>();
    stack(true, screen);
    ASSERT_TRUE(screen->navBar());
    EXPECT_EQ(screen->navBar()->frame(), (kit::Rect{0, 0, kit::Screen::main().width(), 44}));
}

TEST_F(BaseViewControllerTest, SubclassWithoutBackButtonGetsABareBar) {
    auto screen = kit::make<NoBackScreen>();
    stack(true, screen);
    ASSERT_TRUE(screen->navItem());
    EXPECT_EQ(screen->navItem()->leftBarButtonItem(), nullptr);
    // pressBack returns false because there is no back button to press.
    EXPECT_FALSE(kit::ScreenTouch::pressBack(*window));
}

TEST_F(BaseViewControllerTest, BackButtonOfTheOwnBarPopsTheScreen) {
    auto first = kit::make<BaseViewController>();
    auto navigation = stack(true, first);
    auto second = kit::make<BaseViewController>();
    navigation->pushViewController(second, true);
    advance(1);
    ASSERT_EQ(navigation->topViewController(), second);

    // Tapping the back item's view, rather than calling its action, checks that the button is
    // wired to pop the stack.
    auto backView = second->navItem()->leftBarButtonItem()->view();
    ASSERT_TRUE(backView);
    ASSERT_TRUE(kit::Touch::tap(*backView));
    advance(1);
    EXPECT_EQ(navigation->topViewController(), first);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);

    // At the root the back button finds nothing to pop and leaves the stack alone.
    ASSERT_TRUE(kit::ScreenTouch::pressBack(*window));
    // The stack stays at one screen after the root's back button is pressed.
    advance(1);
    EXPECT_EQ(navigation->topViewController(), first);
}

class BaseViewTest : public ShopFixture {
protected:
    double viewHeight() const { return kit::Screen::main().height(); }
    double viewWidth() const { return kit::Screen::main().width(); }

    // A pop-up in the root screen's view with its panel placed as a subclass would place it.
    std::shared_ptr<BaseView> popUp(double panelTop, double panelHeight, bool belowNavigationBar = false) {
        // The rect passed in is not kept: the construction test expects the frame to equal the
        // screen bounds.
        auto view = kit::make<BaseView>(kit::Rect{10, 10, 50, 50});
        // The panel frame is set before show or hide, and the expected open and closed tops follow
        // from it.
        view->foldsView()->setFrame({0, panelTop, viewWidth(), panelHeight});
        // With this flag set, the open top of a drop-down is 64 instead of 0.
        view->setNAVHEIGHT(belowNavigationBar);
        root->view()->addSubview(view);
        return view;
    }
};

// Construction yields a visible view with exactly two subviews: the cover control first, so it
// lies behind the panel, then the panel. The cover is black and fully transparent, the panel white
// with an empty frame, and NAVHEIGHT is false.
TEST_F(BaseViewTest, FillsTheScreenWithAClosedCoverBehindAnEmptyPanel) {
    auto view = kit::make<BaseView>(kit::Rect{10, 10, 50, 50});
    EXPECT_EQ(view->frame(), kit::Screen::main().bounds());
    EXPECT_FALSE(view->isHidden());
    ASSERT_EQ(view->subviews().size(), 2u);
    EXPECT_EQ(view->subviews()[0], view->control());
    EXPECT_EQ(view->subviews()[1], view->foldsView());
    EXPECT_EQ(view->control()->frame(), view->bounds());
    EXPECT_EQ(view->control()->backgroundColor(), kit::Color::blackColor());
    EXPECT_DOUBLE_EQ(view->control()->alpha(), 0);
    EXPECT_EQ(view->foldsView()->frame(), kit::Rect{});
    EXPECT_EQ(view->foldsView()->backgroundColor(), kit::Color::whiteColor());
    EXPECT_FALSE(view->NAVHEIGHT());
}

TEST_F(BaseViewTest, PanelOpensAndClosesByWhereItWaits) {
    const double h = viewHeight();
    struct Case {
        const char* name;
        double startTop, panelHeight;
        bool belowNavigationBar;
        double openTop, closedTop;
    };
    // A panel waiting at the bottom edge (top h) opens to h − height and closes back to h. When
    // the panel is as tall as h it opens at 0 and closes to −h instead. A panel waiting above the
    // top (−200) opens to 0, or to 64 below a navigation bar, and returns to −200.
    const Case cases[] = {
        {"bottom sheet", h, 300, false, h - 300, h},
        {"bottom sheet as tall as the view, at the top once open, leaves upwards", h, h, false, 0, -h},
        {"drop-down below a navigation bar", -200, 200, true, 64, -200},
        {"drop-down from the top edge", -200, 200, false, 0, -200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = popUp(c.startTop, c.panelHeight, c.belowNavigationBar);
        for (int round = 0; round < 2; ++round) {  // it opens and closes again and again
            // Positions and the cover's alpha are checked right after show, with no time advanced.
            view->show();
            EXPECT_FALSE(view->isHidden());
            EXPECT_DOUBLE_EQ(view->foldsView()->top(), c.openTop);
            EXPECT_DOUBLE_EQ(view->foldsView()->height(), c.panelHeight);
            EXPECT_DOUBLE_EQ(view->control()->alpha(), BaseView::coverOpenAlpha);
            advance(0.2);

            // hide sets the closed top and alpha 0 at once. The view is still shown after 0.1 s
            // and hidden only after 0.2 s, when the animation completes.
            view->hide();
            EXPECT_DOUBLE_EQ(view->foldsView()->top(), c.closedTop);
            EXPECT_DOUBLE_EQ(view->control()->alpha(), 0);
            advance(0.1);
            EXPECT_FALSE(view->isHidden()) << "hidden before the animation ended";
            advance(0.1);
            EXPECT_TRUE(view->isHidden());
        }
        // The pop-up is removed so each case starts with only its own pop-up.
        view->removeFromSuperview();
    }
}

TEST_F(BaseViewTest, TapOnTheCoverClosesButATapInThePanelDoesNot) {
    const double h = viewHeight();
    auto view = popUp(h, 300);
    view->show();
    advance(0.2);

    // y = h − 150 lies inside the open panel (h − 300 to h), so the tap hits the panel and does
    // not close it.
    EXPECT_EQ(kit::Touch::tap(*window, {100, h - 150}), view->foldsView());
    advance(0.2);
    EXPECT_FALSE(view->isHidden());
    EXPECT_DOUBLE_EQ(view->foldsView()->top(), h - 300);

    // y = 100 is above the panel, so the tap hits the cover, which closes the pop-up.
    EXPECT_EQ(kit::Touch::tap(*window, {100, 100}), view->control());
    advance(0.2);
    EXPECT_TRUE(view->isHidden());
    EXPECT_DOUBLE_EQ(view->foldsView()->top(), h);
}

TEST_F(BaseViewTest, HideInterruptedByAShowLeavesTheViewOpen) {
    const double h = viewHeight();
    auto view = popUp(h, 300);
    view->show();
    advance(0.2);
    ASSERT_TRUE(kit::Touch::tap(*window, {100, 100}));  // the cover starts closing the panel
    advance(0.05);
    // This show comes 0.05 s into the close. The close's completion must then not hide the
    // reopened view.
    view->show();  // reopened before the close finished
    advance(1);
    EXPECT_FALSE(view->isHidden());
    EXPECT_DOUBLE_EQ(view->foldsView()->top(), h - 300);
    EXPECT_DOUBLE_EQ(view->control()->alpha(), BaseView::coverOpenAlpha);

    // A later, uninterrupted close still hides it.
    view->hide();
    advance(1);
    EXPECT_TRUE(view->isHidden());
}

TEST_F(BaseViewTest, ViewThatGoesAwayWhileClosingIsForgotten) {
    auto view = popUp(viewHeight(), 300);
    view->show();
    advance(0.2);
    view->hide();
    // The weak pointer proves that nothing else keeps the view alive once it is removed and
    // released in mid-close.
    std::weak_ptr<BaseView> weak = view;
    view->removeFromSuperview();
    view.reset();
    EXPECT_TRUE(weak.expired());
    advance(1);  // the completion finds nothing to hide
}
