// The block-fed endless carousel: turning on its timer, wrapping both ways under drags, the pause
// while dragging, taps, and the page counts that give it nothing to show.

#include "core/CycleScrollView.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/TimerAddition.h"
#include "kit/ui/Label.h"
#include "kit/ui/ListTouch.h"
#include "kit/ui/Touch.h"
#include "kit/ui/Window.h"
#include "tests/ui/UiTestScope.h"

using kelvora::CycleScrollView;

namespace {

// Equals the carousel's frame width, so one turn moves the content by this much and the middle
// slot sits at offset pageWidth.
constexpr double pageWidth = 320;
// Seconds between timer turns; the tests advance the clock by whole or near-whole multiples of it
// so each step crosses a known number of fire dates.
constexpr double interval = 2.0;

class CycleScrollViewTest : public ::testing::Test {
protected:
    // Owns the simulated clock: the carousel's timer and any deceleration only run while a test
    // calls scope.advance.
    kit::testing::UiTestScope scope;
    // Made key and visible in SetUp so the touches that ListTouch and Touch dispatch reach the
    // carousel's views.
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>(kit::Rect{0, 0, 320, 568});
    // Every index the fetch block was asked for, in order; the tests check it never leaves the
    // range [0, count).
    std::vector<long long> fetched;
    std::vector<long long> tapped;
    // Views handed out by page, reused like an owner's cache would.
    std::vector<std::shared_ptr<kit::Label>> pages;

    void SetUp() override { window->makeKeyAndVisible(); }

    // Adds the carousel to the window and gives it the fetch and tap blocks before its page count.
    // A seconds value of 0 yields no valid timer, as the last carousel test shows.
    std::shared_ptr<CycleScrollView> makeCarousel(long long count, double seconds = interval) {
        auto carousel = kit::make<CycleScrollView>(kit::Rect{0, 64, pageWidth, 150}, seconds);
        window->addSubview(carousel);
        for (long long i = 0; i < count; ++i) {
            auto label = kit::make<kit::Label>(kit::Rect{0, 0, pageWidth, 150});
            label->setText("page " + std::to_string(i));
            pages.push_back(label);
        }
        carousel->setFetchContentViewAtIndex([this](long long index) -> kit::View::Ptr {
            fetched.push_back(index);
            // An index outside the labels made here yields nullptr instead of reading past the end
            // of pages.
            return index >= 0 && index < (long long)pages.size() ? pages[index] : nullptr;
        });
        carousel->setTapActionBlock([this](long long index) { tapped.push_back(index); });
        // The count is captured by value; a test that shrinks the carousel installs a new block
        // rather than changing this one.
        carousel->setTotalPagesCount([count] { return count; });
        return carousel;
    }

    // Reads the texts in slot order: previous, current, next.
    static std::vector<std::string> shown(const CycleScrollView& carousel) {
        std::vector<std::string> texts;
        for (const auto& view : carousel.contentViews()) texts.push_back(view->displayedText());
        return texts;
    }
};

using Texts = std::vector<std::string>;

TEST_F(CycleScrollViewTest, TimerTurnsOnePagePerIntervalAndWrapsToTheFirst) {
    auto carousel = makeCarousel(3);
    // With three pages the first one shows the last as its previous: 2, 0, 1.
    EXPECT_EQ(shown(*carousel), (Texts{"page 2", "page 0", "page 1"}));
    EXPECT_EQ(carousel->scrollView()->contentOffset().x, pageWidth);
    EXPECT_EQ(carousel->scrollView()->contentSize().width, 3 * pageWidth);

    // After 1.9 s no fire date has passed yet. Each following whole interval crosses exactly one,
    // so the pages go 1, 2, 0, 1, wrapping after the last.
    scope.advance(interval - 0.1);
    EXPECT_EQ(carousel->currentPageIndex(), 0);
    const long long expected[] = {1, 2, 0, 1};
    for (long long page : expected) {
        scope.advance(interval);
        EXPECT_EQ(carousel->currentPageIndex(), page);
        // After every turn the content is moved back to the middle slot and the neighbours are
        // fetched again around the new page.
        EXPECT_EQ(carousel->scrollView()->contentOffset().x, pageWidth);
        // The views in place are the previous, current and next page around it, at their slots.
        auto views = carousel->contentViews();
        ASSERT_EQ(views.size(), 3u);
        EXPECT_EQ(views[1]->displayedText(), "page " + std::to_string(page));
        for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(views[k]->left(), double(k) * pageWidth);
    }
    for (long long index : fetched) EXPECT_TRUE(index >= 0 && index < 3) << index;
}

TEST_F(CycleScrollViewTest, DragsTurnBothWaysAcrossTheEndsAndPauseTheTimer) {
    auto carousel = makeCarousel(3);
    // The timer's first fire date is now 0.5 s away when the drag starts.
    scope.advance(interval - 0.5);
    // Backwards from the first page lands on the last.
    ASSERT_TRUE(kit::ListTouch::drag(*carousel->scrollView(), {200, 0}));
    scope.advance(kit::ScrollView::decelerationDuration);
    EXPECT_EQ(carousel->currentPageIndex(), 2);
    EXPECT_EQ(shown(*carousel), (Texts{"page 1", "page 2", "page 0"}));
    // The timer waits a whole interval after the drag instead of firing at its old date.
    scope.advance(interval - 0.5);
    EXPECT_EQ(carousel->currentPageIndex(), 2);

    // Onwards from the last page lands on the first; a drag of less than half a page turns nothing.
    ASSERT_TRUE(kit::ListTouch::drag(*carousel->scrollView(), {-200, 0}));
    scope.advance(kit::ScrollView::decelerationDuration);
    EXPECT_EQ(carousel->currentPageIndex(), 0);
    // 100 is less than half of 320, so the view snaps back to the middle slot.
    ASSERT_TRUE(kit::ListTouch::drag(*carousel->scrollView(), {-100, 0}));
    scope.advance(kit::ScrollView::decelerationDuration);
    EXPECT_EQ(carousel->currentPageIndex(), 0);
    EXPECT_EQ(carousel->scrollView()->contentOffset().x, pageWidth);

    scope.advance(interval);
    EXPECT_EQ(carousel->currentPageIndex(), 1);
}

TEST_F(CycleScrollViewTest, ATapReportsThePageShownAndReusedViewsKeepOneRecognizer) {
    auto carousel = makeCarousel(3);
    // Taps the middle view while page 0 shows, so the first recorded index is 0.
    ASSERT_TRUE(kit::Touch::tap(*carousel->contentViews()[1]));
    scope.advance(1);  // past the wait for a second tap
    // Each page view has been placed several times by now and carries one tap recognizer.
    for (int turn = 0; turn < 4; ++turn) scope.advance(interval);
    EXPECT_EQ(carousel->currentPageIndex(), 1);
    for (const auto& page : pages) EXPECT_EQ(page->gestureRecognizers().size(), 1u);
    ASSERT_TRUE(kit::Touch::tap(*carousel->contentViews()[1]));
    scope.advance(1);
    EXPECT_EQ(tapped, (std::vector<long long>{0, 1}));
}

TEST_F(CycleScrollViewTest, NoPagesShowNothingAndCannotBeDraggedOrTurned) {
    auto carousel = makeCarousel(0);
    EXPECT_TRUE(carousel->contentViews().empty());
    EXPECT_TRUE(carousel->scrollView()->subviews().empty());
    EXPECT_FALSE(kit::ListTouch::drag(*carousel->scrollView(), {-200, 0}));
    // Setting the offset from code on a pageless carousel still fetches nothing.
    carousel->scrollView()->setContentOffset({2 * pageWidth, 0});  // even moved from code
    scope.advance(10 * interval);
    EXPECT_TRUE(fetched.empty());
    EXPECT_EQ(carousel->currentPageIndex(), 0);
    // With no pages the timer stays valid but waits forever: its fire date is infinity rather than
    // the timer being invalidated.
    ASSERT_TRUE(carousel->animationTimer().isValid());
    EXPECT_EQ(carousel->animationTimer().fireDate(), std::numeric_limits<double>::infinity());
}

TEST_F(CycleScrollViewTest, OnePageIsItsOwnNeighbourOnBothSides) {
    auto carousel = makeCarousel(1);
    // A single page fills all three slots, fetched once for each.
    EXPECT_EQ(fetched, (std::vector<long long>{0, 0, 0}));
    scope.advance(interval);
    EXPECT_EQ(carousel->currentPageIndex(), 0);
    ASSERT_TRUE(kit::ListTouch::drag(*carousel->scrollView(), {200, 0}));
    scope.advance(kit::ScrollView::decelerationDuration);
    EXPECT_EQ(carousel->currentPageIndex(), 0);
    for (long long index : fetched) EXPECT_EQ(index, 0);
}

TEST_F(CycleScrollViewTest, WithoutAnIntervalThereIsNoTimerButDragsAndTapsWork) {
    auto carousel = makeCarousel(3, 0);
    EXPECT_FALSE(carousel->animationTimer().isValid());
    scope.advance(10);
    EXPECT_EQ(carousel->currentPageIndex(), 0);
    ASSERT_TRUE(kit::ListTouch::drag(*carousel->scrollView(), {-200, 0}));
    scope.advance(kit::ScrollView::decelerationDuration);
    EXPECT_EQ(carousel->currentPageIndex(), 1);
    ASSERT_TRUE(kit::Touch::tap(*carousel->contentViews()[1]));
    scope.advance(1);
    EXPECT_EQ(tapped, (std::vector<long long>{1}));
}

TEST_F(CycleScrollViewTest, AShorterCountNeverAsksForPagesThatAreGone) {
    auto carousel = makeCarousel(3);
    // Fire dates at 2 s and 4 s take the carousel from page 0 to page 2.
    scope.advance(2 * interval);
    ASSERT_EQ(carousel->currentPageIndex(), 2);
    fetched.clear();
    carousel->setTotalPagesCount([] { return 2LL; });
    // Shrinking the count below the current page resets the current page to 0 at once.
    EXPECT_EQ(carousel->currentPageIndex(), 0);
    scope.advance(3 * interval);
    for (long long index : fetched) EXPECT_TRUE(index >= 0 && index < 2) << index;

    // Down to none: the pages go and the timer stops.
    carousel->setTotalPagesCount([] { return 0LL; });
    EXPECT_TRUE(carousel->scrollView()->subviews().empty());
    fetched.clear();
    scope.advance(3 * interval);
    EXPECT_TRUE(fetched.empty());
}

TEST(TimerAdditionTest, PausesAndResumesByFireDateAndLeavesAnInvalidTimerAlone) {
    kit::testing::UiTestScope scope;
    int fired = 0;
    // A repeating timer firing every second, driven by the scope's clock.
    kit::Timer timer = kit::RunLoop::main().schedule(1.0, true, [&](kit::Timer&) { ++fired; });
    kelvora::TimerAddition::pauseTimer(timer);
    scope.advance(5);
    EXPECT_EQ(fired, 0);
    // The fire date becomes now plus 2.5, so it fires once between 2.4 and 2.6 s later.
    kelvora::TimerAddition::resumeTimerAfterTimeInterval(timer, 2.5);
    EXPECT_DOUBLE_EQ(timer.fireDate(), scope.now() + 2.5);
    scope.advance(2.4);
    EXPECT_EQ(fired, 0);
    scope.advance(0.2);
    EXPECT_EQ(fired, 1);
    // resumeTimer brings the fire date to the present: it fires within 0.01 s.
    kelvora::TimerAddition::resumeTimer(timer);
    scope.advance(0.01);
    EXPECT_EQ(fired, 2);

    // After invalidation, pause and both resumes leave validity and the fire date as they were,
    // and nothing more fires.
    timer.invalidate();
    double date = timer.fireDate();
    kelvora::TimerAddition::resumeTimer(timer);
    kelvora::TimerAddition::pauseTimer(timer);
    kelvora::TimerAddition::resumeTimerAfterTimeInterval(timer, 1);
    EXPECT_FALSE(timer.isValid());
    EXPECT_EQ(timer.fireDate(), date);
    scope.advance(5);
    EXPECT_EQ(fired, 2);
}

}  // namespace
