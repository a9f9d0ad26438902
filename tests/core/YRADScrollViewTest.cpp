// The paging banner with a data source: endless positions, the page reported when the user
// scrolls, its ends outside endless mode, taps, reuse of page views and reloads.

#include "core/YRADScrollView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "kit/ui/Label.h"
#include "kit/ui/ListTouch.h"
#include "kit/ui/Touch.h"
#include "kit/ui/Window.h"
#include "tests/ui/UiTestScope.h"

using kelvora::YRADScrollView;

namespace {

// Both the banner's width and each page's width; a position's page has its left edge at position ×
// 320.
constexpr double pageWidth = 320;

// Acts as both data source and delegate. It records each page index it is asked for and counts
// labels made fresh against labels taken back from the view's reuse queue. It logs events as text
// such as "scroll 2" or "click 1".
struct Banner : kelvora::YRADScrollViewDataSource, kelvora::YRADScrollViewDelegate {
    long long pages = 3;
    std::vector<long long> asked;
    int created = 0;
    int reused = 0;
    std::vector<std::string> events;

    // Tests change pages and then call reloadData to shrink or empty the banner.
    std::optional<long long> numberOfViewsForYRADScrollView(YRADScrollView&) override { return pages; }
    kit::View::Ptr viewForYRADScrollView(YRADScrollView& view, long long page) override {
        asked.push_back(page);
        // Anything the queue hands back that is not a Label is treated like an empty queue, and a
        // new label is made.
        auto label = std::dynamic_pointer_cast<kit::Label>(view.dequeueReusableView());
        if (label) {
            ++reused;
        } else {
            label = kit::make<kit::Label>();
            ++created;
        }
        label->setText("page " + std::to_string(page));
        return label;
    }
    void didClickedAtPage(YRADScrollView&, long long page) override { events.push_back("click " + std::to_string(page)); }
    void didScrollToPage(YRADScrollView&, long long page) override { events.push_back("scroll " + std::to_string(page)); }
    void endScrollToPage(YRADScrollView&, long long page) override { events.push_back("end " + std::to_string(page)); }
};

class YRADScrollViewTest : public ::testing::Test {
protected:
    kit::testing::UiTestScope scope;
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>(kit::Rect{0, 0, 320, 568});
    std::shared_ptr<Banner> banner = std::make_shared<Banner>();

    void SetUp() override { window->makeKeyAndVisible(); }

    std::shared_ptr<YRADScrollView> makeBanner(bool cycle = true, bool clickEvent = true) {
        // Cycle mode, data source and delegate are all set before the view is added and laid out.
        // By the time makeBanner returns, the first pages are already in place.
        auto view = kit::make<YRADScrollView>(kit::Rect{0, 64, pageWidth, 150}, clickEvent);
        view->setCycleEnabled(cycle);
        view->setDataSource(banner);
        view->setDelegate(banner);
        window->addSubview(view);
        window->layoutIfNeeded();
        return view;
    }

    // Drags the inner scroll view sideways by finger points: a positive distance moves to the
    // previous page and a negative one to the next. It then advances a second so that paging
    // settles and the delegate events arrive.
    void swipe(YRADScrollView& view, double finger) {
        kit::ListTouch::drag(*view.scrollView(), {finger, 0});
        scope.advance(1);
    }

    // Page texts in place, by position.
    static std::map<long long, std::string> inPlace(const YRADScrollView& view) {
        // Every page in onShowViewDictionary must be visible and placed at position × pageWidth.
        // The returned texts, keyed by position, let one comparison check placement and content
        // together.
        std::map<long long, std::string> texts;
        for (const auto& [position, page] : view.onShowViewDictionary()) {
            EXPECT_FALSE(page->isHidden());
            EXPECT_EQ(page->left(), double(position) * pageWidth);
            texts[position] = page->displayedText();
        }
        return texts;
    }
};

using Events = std::vector<std::string>;
using Places = std::map<long long, std::string>;

// With three pages, endless mode makes the content 2000 × 3 positions wide and starts at position
// 3000, which is page 3000 mod 3 = 0. Positions 2999 and 3001 show pages 2 and 1, so the page
// before the first is the last.
TEST_F(YRADScrollViewTest, EndlessModeStartsMidwayAndWrapsBothWays) {
    auto view = makeBanner();
    EXPECT_EQ(view->positionIndex(), 3000);
    EXPECT_EQ(view->currentPage(), 0);
    EXPECT_EQ(view->scrollView()->contentSize().width, pageWidth * 2000 * 3);
    EXPECT_EQ(view->scrollView()->contentOffset().x, 3000 * pageWidth);
    EXPECT_EQ(inPlace(*view), (Places{{2999, "page 2"}, {3000, "page 0"}, {3001, "page 1"}}));

    // Position 2999 is page 2999 mod 3 = 2, reported first as scroll and then as end.
    swipe(*view, 200);  // one page to the left
    EXPECT_EQ(view->currentPage(), 2);
    EXPECT_EQ(view->positionIndex(), 2999);
    EXPECT_EQ(banner->events, (Events{"scroll 2", "end 2"}));
    EXPECT_EQ(inPlace(*view), (Places{{2998, "page 1"}, {2999, "page 2"}, {3000, "page 0"}}));

    banner->events.clear();
    swipe(*view, -200);
    swipe(*view, -200);
    EXPECT_EQ(view->currentPage(), 1);
    EXPECT_EQ(banner->events, (Events{"scroll 0", "end 0", "scroll 1", "end 1"}));
    // The view two positions away was parked and handed out again rather than a new one made.
    EXPECT_EQ(banner->created, 4);
    EXPECT_GT(banner->reused, 0);
}

TEST_F(YRADScrollViewTest, WithoutEndlessModeItStopsAtItsEndsAndAsksOnlyForRealPages) {
    // Without endless mode the content is exactly three pages wide and starts at position 0. Only
    // positions 0 and 1 are in place, because nothing comes before page 0.
    auto view = makeBanner(false);
    EXPECT_EQ(view->positionIndex(), 0);
    EXPECT_EQ(view->scrollView()->contentSize().width, pageWidth * 3);
    EXPECT_EQ(inPlace(*view), (Places{{0, "page 0"}, {1, "page 1"}}));

    // Swipes past either end stay on the end page, so the offset stops at 2 × 320 = 640. The data
    // source is never asked for an index outside 0 to 2, and reaching page 2 reports "scroll 2"
    // only once.
    swipe(*view, 200);  // before the first page there is none
    EXPECT_EQ(view->currentPage(), 0);
    swipe(*view, -200);
    swipe(*view, -200);
    swipe(*view, -200);  // past the last
    EXPECT_EQ(view->currentPage(), 2);
    EXPECT_EQ(view->scrollView()->contentOffset().x, 2 * pageWidth);
    EXPECT_EQ(inPlace(*view), (Places{{1, "page 1"}, {2, "page 2"}}));
    for (long long page : banner->asked) EXPECT_TRUE(page >= 0 && page < 3) << page;
    EXPECT_EQ(std::count(banner->events.begin(), banner->events.end(), "scroll 2"), 1);
}

// A tap reports the current page only when the view was made with clickEvent set and it has pages.
// After a reload down to zero pages, nothing is in place and a tap reports nothing.
TEST_F(YRADScrollViewTest, ATapReportsThePageShownOnlyWhenThereIsOne) {
    auto view = makeBanner();
    swipe(*view, -200);
    banner->events.clear();
    ASSERT_TRUE(kit::Touch::tap(*view));
    scope.advance(1);
    EXPECT_EQ(banner->events, (Events{"click 1"}));

    auto silent = makeBanner(true, false);
    banner->events.clear();
    kit::Touch::tap(*silent);
    scope.advance(1);
    EXPECT_TRUE(banner->events.empty());

    banner->pages = 0;
    view->reloadData();
    EXPECT_TRUE(view->onShowViewDictionary().empty());
    kit::Touch::tap(*view);
    scope.advance(1);
    EXPECT_TRUE(banner->events.empty());
}

TEST_F(YRADScrollViewTest, ReloadsReuseTheirViewsInsteadOfPilingThemUp) {
    auto view = makeBanner();
    // Six frame changes each trigger a reload. The scroll view may hold three visible pages plus
    // at most reuseCapacity parked ones, so reloads must not pile up fresh views. The positions
    // stay at 2999 to 3001.
    for (int pass = 0; pass < 6; ++pass) {
        view->setFrame({0, 64, pageWidth, 150.0 + pass});  // every layout pass reloads
        window->layoutIfNeeded();
    }
    int visible = 0;
    for (const auto& subview : view->scrollView()->subviews()) visible += subview->isHidden() ? 0 : 1;
    EXPECT_EQ(visible, 3);
    EXPECT_LE(view->scrollView()->subviews().size(), 3 + YRADScrollView::reuseCapacity);
    EXPECT_EQ(inPlace(*view), (Places{{2999, "page 2"}, {3000, "page 0"}, {3001, "page 1"}}));
}

// The banner sits on page 2 and then shrinks to two pages. reloadData moves it back to page 0 and
// never asks for index 2, which no longer exists.
TEST_F(YRADScrollViewTest, APageGoneAfterAReloadIsNotKept) {
    auto view = makeBanner(false);
    swipe(*view, -200);
    swipe(*view, -200);
    ASSERT_EQ(view->currentPage(), 2);
    banner->pages = 2;
    banner->asked.clear();
    view->reloadData();
    EXPECT_EQ(view->currentPage(), 0);
    EXPECT_EQ(inPlace(*view), (Places{{0, "page 0"}, {1, "page 1"}}));
    for (long long page : banner->asked) EXPECT_LT(page, 2);
}

}  // namespace
