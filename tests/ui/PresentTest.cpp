// Presenting and dismissing screens: the appearance order, completions on the clock, the
// outermost container presenting for a screen inside it, and the edge cases: a second present
// from a presenting screen is ignored, a dismiss with nothing presented does nothing, a chain
// of presentations goes at once, and the window's overlay stays above presented screens.

#include <gtest/gtest.h>

#include "ScreenLog.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/ScreenTouch.h"
#include "kit/ui/TabBarController.h"
#include "kit/ui/Window.h"

using namespace kit;
using kit::testing::LoggingScreen;

namespace {

// Home sits in a navigation stack inside a tab bar, and the tab bar is the window's root, so a
// present from home shows which container really presents.
class PresentTest : public ::testing::Test {
protected:
    // Declared first, so its reset runs before the window and screens below are built, and it is
    // destroyed after all of them.
    kit::testing::ScreensTestScope scope;
    // One log for every screen the fixture makes, so steps from different screens can be checked
    // against each other in order.
    std::shared_ptr<kit::testing::Log> log = std::make_shared<kit::testing::Log>();
    std::shared_ptr<Window> window = make<Window>(Rect{0, 0, 375, 667});
    std::shared_ptr<LoggingScreen> home = make<LoggingScreen>("Home", log);
    std::shared_ptr<NavigationController> stack = make<NavigationController>(home);
    std::shared_ptr<TabBarController> tabs = make<TabBarController>();

    void SetUp() override {
        tabs->setViewControllers({stack});
        window->setRootViewController(tabs);
        window->makeKeyAndVisible();
        // Cleared after the window shows, so each test's log holds only the steps it causes.
        log->clear();
    }
    // Every screen made here writes into the fixture's log.
    std::shared_ptr<LoggingScreen> screen(const std::string& name) { return make<LoggingScreen>(name, log); }
};

TEST_F(PresentTest, PresentAndDismissInThePlatformsOrder) {
    auto login = screen("Login");
    int presented = 0, dismissed = 0;
    // Unanimated, so the whole transition and its completion run inside this call; Home's
    // didDisappear comes only after Login's didAppear.
    home->presentViewController(login, false, [&] { ++presented; });
    EXPECT_EQ(*log, (kit::testing::Log{"Login didLoad", "Home willDisappear", "Login willAppear", "Login didAppear",
                                       "Home didDisappear"}));
    EXPECT_EQ(presented, 1);
    EXPECT_EQ(login->presentingViewController(), tabs);  // the outermost container presents
    EXPECT_EQ(home->presentedViewController(), login);
    EXPECT_EQ(tabs->view()->superview(), nullptr);  // the covered screen leaves the window
    // The last subview is the frontmost, so the overlay is still above the presented view.
    EXPECT_EQ(window->subviews().back(), window->overlayView());

    log->clear();
    // The presented screen dismisses itself; the log mirrors the present, with Home's didAppear
    // last.
    login->dismissViewController(false, [&] { ++dismissed; });
    EXPECT_EQ(*log, (kit::testing::Log{"Login willDisappear", "Home willAppear", "Login didDisappear", "Home didAppear"}));
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(home->presentedViewController(), nullptr);
    EXPECT_EQ(login->presentingViewController(), nullptr);
    // The tab bar's view goes back into the window once Login is dismissed.
    EXPECT_TRUE(tabs->view()->isDescendantOf(window.get()));
    EXPECT_FALSE(login->view()->superview());
}

TEST_F(PresentTest, ASecondPresentIsIgnoredAndADismissWithNothingPresentedDoesNothing) {
    auto first = screen("First");
    home->presentViewController(first, false);
    log->clear();
    int completions = 0;
    // Home and the tab bar already present First, so neither present logs anything or calls its
    // completion.
    home->presentViewController(screen("Second"), false, [&] { ++completions; });
    tabs->presentViewController(screen("Third"), false, [&] { ++completions; });
    EXPECT_TRUE(log->empty());
    EXPECT_EQ(completions, 0);
    // Asking tabs returns First even though home presented it, because the tab bar is the
    // presenter.
    EXPECT_EQ(tabs->presentedViewController(), first);

    first->dismissViewController(false);
    log->clear();
    first->dismissViewController(false, [&] { ++completions; });  // no longer presented
    home->dismissViewController(false, [&] { ++completions; });   // presents nothing
    EXPECT_TRUE(log->empty());
    EXPECT_EQ(completions, 0);

    // A screen outside any window cannot present.
    auto loose = screen("Loose");
    // Loose was never added to a window, so it has no container to present from.
    loose->presentViewController(screen("Nowhere"), false);
    EXPECT_EQ(loose->presentedViewController(), nullptr);
}

TEST_F(PresentTest, AnimatedTransitionsEndOnTheClock) {
    auto sheet = screen("Sheet");
    bool done = false;
    // Animated: willAppear is logged at once, and the rest waits for the clock.
    stack->presentViewController(sheet, true, [&] { done = true; });
    EXPECT_EQ(log->back(), "Sheet willAppear");
    EXPECT_FALSE(done);
    sheet->dismissViewController(true);  // still being presented: ignored
    // One transitionDuration later the completion has run and Home's didDisappear is logged last.
    scope.advance(ViewController::transitionDuration);
    EXPECT_TRUE(done);
    EXPECT_EQ(log->back(), "Home didDisappear");

    log->clear();
    home->dismissViewController(true);  // a screen of the presenter dismisses what it presents
    // Animated, so only the will-steps are logged before the clock moves on.
    EXPECT_EQ(*log, (kit::testing::Log{"Sheet willDisappear", "Home willAppear"}));
    scope.advance(ViewController::transitionDuration);
    EXPECT_EQ(log->back(), "Home didAppear");
}

TEST_F(PresentTest, ChainsDismissTogetherAndOverlaysStayOnTop) {
    // Login is a container that gets presented, and its top screen then presents again, which
    // builds a chain.
    auto login = make<NavigationController>(screen("Login"));
    home->presentViewController(login, false);
    auto code = screen("Code");
    login->topViewController()->presentViewController(code, false);
    // Code's presenter is the presented container, not the Login screen that asked.
    EXPECT_EQ(code->presentingViewController(), login);
    EXPECT_EQ(window->subviews().back(), window->overlayView());

    log->clear();
    home->dismissViewController(false);  // takes the whole chain away
    // The Login screen in the middle of the chain logs nothing; only Code and Home take part.
    EXPECT_EQ(*log, (kit::testing::Log{"Code willDisappear", "Home willAppear", "Code didDisappear", "Home didAppear"}));
    EXPECT_FALSE(code->view()->superview());
    EXPECT_FALSE(login->view()->superview());
    // The tab bar's view is back in the window as its first subview.
    EXPECT_EQ(window->subviews().front(), tabs->view());
}

// Differs from LoggingScreen only in asking for light status-bar content.
class LightScreen : public LoggingScreen {
public:
    using LoggingScreen::LoggingScreen;
    StatusBarStyle preferredStatusBarStyle() const override { return StatusBarStyle::LightContent; }
};

TEST_F(PresentTest, TheStatusBarFollowsTheScreenInFront) {
    EXPECT_EQ(Application::shared().statusBarStyle(), StatusBarStyle::Default);
    // Unanimated push, so Dark is already in front when the style is read.
    stack->pushViewController(make<LightScreen>("Dark", log), false);
    EXPECT_EQ(Application::shared().statusBarStyle(), StatusBarStyle::LightContent);
    // The presented Sheet keeps the default style and is now in front, so the bar follows it.
    home->presentViewController(screen("Sheet"), false);
    EXPECT_EQ(Application::shared().statusBarStyle(), StatusBarStyle::Default);
}

TEST_F(PresentTest, OverFullScreenKeepsThePresenterShowing) {
    auto search = screen("Search");
    search->setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
    home->presentViewController(search, false);
    // With OverFullScreen, Home logs no willDisappear or didDisappear, and the tab bar's view
    // stays in the window.
    EXPECT_EQ(*log, (kit::testing::Log{"Search didLoad", "Search willAppear", "Search didAppear"}));
    EXPECT_TRUE(tabs->view()->isDescendantOf(window.get()));
    ScreenTouch::shake(*window);
    EXPECT_EQ(log->back(), "Search shake");  // the screen in front hears the shake
}

}  // namespace
