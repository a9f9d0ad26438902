// Automatic scroll-view insets: a screen's scroll view that starts under a translucent navigation
// bar gets the bar's cover (status bar included) as its top inset and rests below the bar; only
// the screen's own view or first subview counts, only under a visible translucent bar, only while
// the screen asks for it; a screen's own inset stays, and a bar hidden later takes its part back.

#include <gtest/gtest.h>

#include "ScreenLog.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/TableView.h"
#include "kit/ui/WebView.h"
#include "kit/ui/Window.h"

using namespace kit;

namespace {

constexpr double kBarCover = 64;  // status bar 20 + bar 44

// A screen whose view holds a scroll view, first or behind another view.
class ListScreen : public ViewController {
public:
    ListScreen(bool listFirst, EdgeInsets ownInset, double listTop = 0)
        : _listFirst(listFirst), _ownInset(ownInset), _listTop(listTop) {}
    void viewDidLoad() override {
        Rect bounds = view()->bounds();
        list = make<ScrollView>(Rect{0, _listTop, bounds.width(), bounds.height() - _listTop});
        list->setContentSize({view()->width(), 2000});
        list->setContentInset(_ownInset);
        list->setContentOffset({0, -_ownInset.top});
        auto other = make<View>(Rect{0, 0, 10, 10});
        view()->addSubview(_listFirst ? list : other);
        view()->addSubview(_listFirst ? other : list);
    }
    std::shared_ptr<ScrollView> list;

private:
    bool _listFirst;
    EdgeInsets _ownInset;
    double _listTop;
};

class ScrollViewInsetsTest : public ::testing::Test {
protected:
    kit::testing::ScreensTestScope scope;
    std::shared_ptr<Window> window = make<Window>(Rect{0, 0, 375, 667});

    std::shared_ptr<NavigationController> show(const std::shared_ptr<ViewController>& root) {
        auto navigation = make<NavigationController>(root);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        return navigation;
    }
};

TEST_F(ScrollViewInsetsTest, TheFirstScrollViewUnderAVisibleTranslucentBarStartsBelowIt) {
    struct Case {
        const char* name;
        bool listFirst;
        bool barHidden;
        bool translucent;
        bool adjusts;
        double expectedTop;
        double listTop = 0;
    };
    const Case cases[] = {
        {"first view under the bar", true, false, true, true, kBarCover},
        {"behind another first view", false, false, true, true, 0},
        {"bar hidden", true, true, true, true, 0},
        {"opaque bar", true, false, false, true, 0},
        {"screen turned it off", true, false, true, false, 0},
        {"placed below the bar by its screen", true, false, true, true, 0, kBarCover},
        {"starting under the status bar only", true, false, true, true, kBarCover - 20, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto screen = make<ListScreen>(c.listFirst, EdgeInsets{}, c.listTop);
        screen->setAutomaticallyAdjustsScrollViewInsets(c.adjusts);
        auto navigation = make<NavigationController>();
        navigation->setNavigationBarHidden(c.barHidden);
        navigation->navigationBar()->setTranslucent(c.translucent);
        navigation->setViewControllers({screen});
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        EXPECT_EQ(screen->list->contentInset().top, c.expectedTop);
        EXPECT_EQ(screen->list->contentOffset().y, -c.expectedTop);
    }
}

TEST_F(ScrollViewInsetsTest, TheBarsPartIsAddedToTheScreensOwnInsetAndTakenBackWithTheBar) {
    auto screen = make<ListScreen>(true, EdgeInsets{10, 0, 30, 0});
    auto navigation = show(screen);
    EXPECT_EQ(screen->list->contentInset(), (EdgeInsets{10 + kBarCover, 0, 30, 0}));
    EXPECT_EQ(screen->list->contentOffset().y, -(10 + kBarCover));

    // Scrolled down, the content stays where the shopper left it when the bar goes.
    screen->list->setContentOffset({0, 300});
    navigation->setNavigationBarHidden(true);
    EXPECT_EQ(screen->list->contentInset().top, 10);
    EXPECT_EQ(screen->list->contentOffset().y, 300);
    navigation->setNavigationBarHidden(false);
    EXPECT_EQ(screen->list->contentInset().top, 10 + kBarCover);

    // Turning it off gives the bar's part back; turning it on again does not add it twice.
    screen->setAutomaticallyAdjustsScrollViewInsets(false);
    EXPECT_EQ(screen->list->contentInset().top, 10);
    screen->setAutomaticallyAdjustsScrollViewInsets(true);
    screen->setAutomaticallyAdjustsScrollViewInsets(true);
    EXPECT_EQ(screen->list->contentInset().top, 10 + kBarCover);
}

TEST_F(ScrollViewInsetsTest, PushedScreensAndAWebPageStartBelowTheBarToo) {
    auto root = make<ListScreen>(true, EdgeInsets{});
    auto navigation = show(root);
    auto pushed = make<ListScreen>(true, EdgeInsets{});
    navigation->pushViewController(pushed, false);
    EXPECT_EQ(pushed->list->contentOffset().y, -kBarCover);

    class WebScreen : public ViewController {
    public:
        void viewDidLoad() override {
            web = make<WebView>(view()->bounds());
            view()->addSubview(web);
        }
        std::shared_ptr<WebView> web;
    };
    auto page = make<WebScreen>();
    navigation->pushViewController(page, false);
    EXPECT_EQ(page->adjustableScrollView(), page->web->scrollView());
    EXPECT_EQ(page->web->scrollView()->contentInset().top, kBarCover);
}

TEST_F(ScrollViewInsetsTest, TheBarsBackgroundReachesUpUnderTheStatusBar) {
    auto navigation = show(make<ListScreen>(true, EdgeInsets{}));
    auto bar = navigation->navigationBar();
    EXPECT_EQ(bar->frame().minY(), 20);
    EXPECT_EQ(bar->backgroundTopExtension(), 20);
    EXPECT_EQ(navigation->barCoverage(), kBarCover);
}

}  // namespace
