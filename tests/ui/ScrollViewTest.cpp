// Scroll views: the delegate's callback order on the manual clock for offsets set in code,
// drags, bounces, paging and zoom; scrolling a rect into view; extra targets on the pan; a touch
// on moving content stops it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "UiTestScope.h"
#include "kit/ui/Button.h"
#include "kit/ui/ListTouch.h"
#include "kit/ui/PanGestureRecognizer.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/Touch.h"
#include "kit/ui/TouchDispatcher.h"
#include "kit/ui/Window.h"

using namespace kit;

namespace {

class Recorder : public ScrollViewDelegate {
public:
    std::vector<std::string> events;
    std::shared_ptr<View> zoomView;

    void scrollViewDidScroll(ScrollView&) override { events.push_back("scroll"); }
    void scrollViewWillBeginDragging(ScrollView&) override { events.push_back("willDrag"); }
    void scrollViewDidEndDragging(ScrollView&, bool decelerate) override {
        events.push_back(decelerate ? "endDrag+decelerate" : "endDrag");
    }
    void scrollViewWillBeginDecelerating(ScrollView&) override { events.push_back("willDecelerate"); }
    void scrollViewDidEndDecelerating(ScrollView&) override { events.push_back("endDecelerate"); }
    void scrollViewDidEndScrollingAnimation(ScrollView&) override { events.push_back("endAnimation"); }
    std::shared_ptr<View> viewForZooming(ScrollView&) override { return zoomView; }
    void scrollViewDidZoom(ScrollView&) override { events.push_back("zoom"); }

    // The events without the did-scroll steps in between, for order checks.
    std::vector<std::string> milestones() const {
        std::vector<std::string> kept;
        for (auto& event : events)
            if (event != "scroll" || kept.empty() || kept.back() != "scroll") kept.push_back(event);
        return kept;
    }
};

class ScrollViewTest : public ::testing::Test {
protected:
    kit::testing::UiTestScope scope;
    std::shared_ptr<Window> window = make<Window>(Rect{0, 0, 320, 568});
    std::shared_ptr<ScrollView> scroll = make<ScrollView>(Rect{0, 0, 320, 400});
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();

    void SetUp() override {
        window->makeKeyAndVisible();
        window->addSubview(scroll);
        scroll->setContentSize({320, 2000});
        scroll->setDelegate(recorder);
    }
};

TEST_F(ScrollViewTest, OffsetSetInCodeCallsDidScrollAtOnceAndEndsAnimationOnTheClock) {
    scroll->setContentOffset({0, 100});
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"scroll"}));

    recorder->events.clear();
    scroll->setContentOffset({0, 300}, true);
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 300}));  // set at once
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"scroll"}));
    scope.advance(ScrollView::animationDuration - 0.01);
    EXPECT_EQ(recorder->events.size(), 1u);
    scope.advance(0.02);
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"scroll", "endAnimation"}));

    // Setting the same offset again changes nothing and reports nothing.
    recorder->events.clear();
    scroll->setContentOffset({0, 300}, true);
    scope.advance(1);
    EXPECT_TRUE(recorder->events.empty());
}

TEST_F(ScrollViewTest, ANewerOffsetCancelsThePendingEndOfAnimation) {
    scroll->setContentOffset({0, 100}, true);
    scope.advance(0.1);
    scroll->setContentOffset({0, 200}, true);
    scope.advance(0.25);  // the first one would have ended here
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"scroll", "scroll"}));
    scope.advance(0.1);
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"scroll", "scroll", "endAnimation"}));

    recorder->events.clear();
    scroll->setContentOffset({0, 50}, true);
    scroll->setContentOffset({0, 60});  // a plain set ends the animation without its callback
    scope.advance(1);
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"scroll", "scroll"}));
}

TEST_F(ScrollViewTest, DragWithinTheContentEndsWithoutDeceleration) {
    scroll->setContentOffset({0, 500});
    recorder->events.clear();
    ASSERT_TRUE(ListTouch::drag(*scroll, {0, -120}, 6));
    EXPECT_EQ(recorder->milestones(), (std::vector<std::string>{"willDrag", "scroll", "endDrag"}));
    EXPECT_GE(std::count(recorder->events.begin(), recorder->events.end(), "scroll"), 5);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 620);
    EXPECT_FALSE(scroll->isDragging());
}

TEST_F(ScrollViewTest, BounceBeyondAnEdgeDeceleratesBackOnTheClock) {
    ListTouch::drag(*scroll, {0, 100});
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, -50);  // half the finger's distance past the edge
    EXPECT_EQ(recorder->milestones(),
              (std::vector<std::string>{"willDrag", "scroll", "endDrag+decelerate", "willDecelerate"}));
    EXPECT_TRUE(scroll->isDecelerating());
    scope.advance(ScrollView::decelerationDuration);
    EXPECT_EQ(recorder->milestones(), (std::vector<std::string>{"willDrag", "scroll", "endDrag+decelerate",
                                                                "willDecelerate", "scroll", "endDecelerate"}));
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 0);

    // Without bounces the content stops at the edge and nothing decelerates.
    recorder->events.clear();
    scroll->setBounces(false);
    ListTouch::drag(*scroll, {0, 100});
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 0);
    EXPECT_EQ(recorder->milestones(), (std::vector<std::string>{"willDrag", "endDrag"}));
}

TEST_F(ScrollViewTest, PagingSettlesOnAPage) {
    scroll->setPagingEnabled(true);
    scroll->setContentSize({320 * 3, 400});
    struct Case {
        double finger;
        bool flick;
        double page;
    } cases[] = {
        {-200, false, 1},  // past half a page: the next page
        {-100, false, 0},  // less than half: back
        {-60, true, 1},    // a short flick still turns the page
        {200, false, 0},   // before the first page there is none
    };
    for (auto& c : cases) {
        scroll->setContentOffset({0, 0});
        recorder->events.clear();
        ListTouch::drag(*scroll, {c.finger, 0}, 10, c.flick);
        scope.advance(1);
        EXPECT_DOUBLE_EQ(scroll->contentOffset().x, c.page * 320) << c.finger;
        EXPECT_EQ(recorder->events.back(), "endDecelerate") << c.finger;
    }
    // From the last page a drag onwards stays on it.
    scroll->setContentOffset({640, 0});
    ListTouch::drag(*scroll, {-250, 0});
    scope.advance(1);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().x, 640);
}

TEST_F(ScrollViewTest, AFlickCoastsOnSlowingFrameByFrame) {
    ASSERT_TRUE(ListTouch::drag(*scroll, {0, -100}, 5, true));  // 20 points a frame: 1200 points a second
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 100);
    EXPECT_EQ(recorder->milestones(),
              (std::vector<std::string>{"willDrag", "scroll", "endDrag+decelerate", "willDecelerate"}));
    std::vector<double> steps;
    double last = scroll->contentOffset().y;
    for (int frame = 0; frame < 40; ++frame) {
        scope.advance(ScrollView::frameInterval);
        steps.push_back(scroll->contentOffset().y - last);
        last = scroll->contentOffset().y;
    }
    EXPECT_NEAR(steps.front(), 20, 1);  // it moves on at the release velocity
    for (std::size_t i = 1; i < steps.size(); ++i) {
        EXPECT_GT(steps[i], 0) << "frame " << i;
        EXPECT_LT(steps[i], steps[i - 1]) << "frame " << i;
    }
    EXPECT_TRUE(scroll->isDecelerating());
    scope.advance(10);
    EXPECT_FALSE(scroll->isDecelerating());
    EXPECT_EQ(recorder->milestones(), (std::vector<std::string>{"willDrag", "scroll", "endDrag+decelerate",
                                                                "willDecelerate", "scroll", "endDecelerate"}));
    // Where it rests: the velocity over the decay of the phone's rate (0.998 a millisecond).
    EXPECT_NEAR(scroll->contentOffset().y, 100 + 1200 / (-1000 * std::log(0.998)), 1);
}

TEST_F(ScrollViewTest, ACoastStopsAtTheEdgeBouncingWhereTheViewBounces) {
    struct Case {
        const char* what;
        double rate;
        bool bounces;
        double start;
        double finger;  // the flick's drag: 5 frames of a fifth of it
        double rest;
        bool overshoots;  // goes past the edge before it rests
    } cases[] = {
        {"slower rate coasts less", 0.99, true, 500, -100, 600 + 1200 / (-1000 * std::log(0.99)), false},
        {"over the top, bouncing", 0.998, true, 300, 100, 0, true},
        {"over the top, no bounce", 0.998, false, 300, 100, 0, false},
        {"over the end, bouncing", 0.998, true, 1300, -100, 1600, true},
    };
    for (const auto& c : cases) {
        scroll->setDecelerationRate(c.rate);
        scroll->setBounces(c.bounces);
        scroll->setContentOffset({0, c.start});
        recorder->events.clear();
        ASSERT_TRUE(ListTouch::drag(*scroll, {0, c.finger}, 5, true)) << c.what;
        double lowest = scroll->contentOffset().y, highest = lowest;
        for (int frame = 0; frame < 600 && scroll->isDecelerating(); ++frame) {
            scope.advance(ScrollView::frameInterval);
            lowest = std::min(lowest, scroll->contentOffset().y);
            highest = std::max(highest, scroll->contentOffset().y);
        }
        EXPECT_FALSE(scroll->isDecelerating()) << c.what;
        EXPECT_NEAR(scroll->contentOffset().y, c.rest, 1) << c.what;
        EXPECT_EQ(recorder->events.back(), "endDecelerate") << c.what;
        EXPECT_EQ(lowest < -1 || highest > 1601, c.overshoots) << c.what;
        if (c.overshoots || !c.bounces) {
            EXPECT_DOUBLE_EQ(scroll->contentOffset().y, c.rest) << c.what;
        }
    }
}

TEST_F(ScrollViewTest, AFingerThatRestsBeforeLiftingDoesNotCoast) {
    scroll->setContentOffset({0, 500});
    recorder->events.clear();
    auto& touches = window->touchDispatcher();
    touches.touchBegan({160, 300});
    for (int step = 1; step <= 5; ++step) {
        scope.advance(ScrollView::frameInterval);
        touches.touchMoved({160, 300 - 20.0 * step});
    }
    scope.advance(PanGestureRecognizer::RestBeforeRelease * 2);
    touches.touchEnded({160, 200});
    EXPECT_EQ(recorder->milestones(), (std::vector<std::string>{"willDrag", "scroll", "endDrag"}));
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 600);
}

// A tap on content that moves by itself stops it, as on a phone, and reaches nothing inside: a
// coast stops where it is (at the edge when it was past it), a settle at its target. On still
// content the same tap reaches the button under it.
TEST_F(ScrollViewTest, ATapOnMovingContentStopsItAndReachesNothingInside) {
    auto button = make<Button>(Rect{0, 0, 960, 2000});  // under every touch on the content
    int pressed = 0;
    button->addAction([&](Control&) { ++pressed; }, ControlEvent::TouchUpInside);
    scroll->addSubview(button);
    struct Case {
        const char* what;
        bool paging;
        double start;
        Point finger;
        bool flick;
        bool pastTheTop;  // frames run until the coast is past the top edge
        std::optional<double> rest;  // none: where it was touched
    } cases[] = {
        {"coasting", false, 500, {0, -100}, true, false, std::nullopt},
        {"coasting past the top", false, 300, {0, 100}, true, true, 0},
        {"settling back from a pull", false, 0, {0, 100}, false, false, 0},
        {"settling on the next page", true, 0, {-200, 0}, false, false, 320},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scroll->setPagingEnabled(c.paging);
        scroll->setContentSize(c.paging ? Size{960, 400} : Size{320, 2000});
        scroll->setContentOffset({0, c.start});
        ASSERT_TRUE(ListTouch::drag(*scroll, c.finger, 5, c.flick));
        scope.advance(ScrollView::frameInterval * 2);
        for (int frame = 0; c.pastTheTop && scroll->contentOffset().y >= 0 && frame < 600; ++frame)
            scope.advance(ScrollView::frameInterval);
        ASSERT_TRUE(scroll->isDecelerating());
        Point touched = scroll->contentOffset();
        recorder->events.clear();

        EXPECT_EQ(Touch::tap(*window, {160, 200}), scroll);
        EXPECT_FALSE(scroll->isDecelerating());
        EXPECT_EQ(pressed, 0);
        ASSERT_FALSE(recorder->events.empty());
        EXPECT_EQ(recorder->events.back(), "endDecelerate");
        Point rest = c.rest ? (c.paging ? Point{*c.rest, 0} : Point{0, *c.rest}) : touched;
        EXPECT_EQ(scroll->contentOffset(), rest);
        scope.advance(1);
        EXPECT_EQ(scroll->contentOffset(), rest) << "it stays";
    }
    EXPECT_EQ(Touch::tap(*window, {160, 200}), button);
    EXPECT_EQ(pressed, 1) << "a tap on still content";
}

// A window handles the moves that came while it drew in one batch, a hair apart: the flick's
// speed is still the finger's, not a step over no time.
TEST_F(ScrollViewTest, MovesHandledInABatchFlickAtTheFingersSpeed) {
    scroll->setContentOffset({0, 500});
    auto& touches = window->touchDispatcher();
    touches.touchBegan({160, 300});
    constexpr double hair = 0.0001;
    for (int frame = 1; frame <= 5; ++frame) {
        double y = 300 - 20.0 * frame;  // 20 points a frame: 1200 points a second
        scope.advance(ScrollView::frameInterval - 2 * hair);
        touches.touchMoved({160, y + 40.0 / 3});
        scope.advance(hair);
        touches.touchMoved({160, y + 20.0 / 3});
        scope.advance(hair);
        touches.touchMoved({160, y});
    }
    touches.touchEnded({160, 200});
    ASSERT_TRUE(scroll->isDecelerating());
    scope.advance(10);
    EXPECT_NEAR(scroll->contentOffset().y, 600 + 1200 / (-1000 * std::log(0.998)), 1);
}

TEST_F(ScrollViewTest, ScrollRectToVisibleMovesAsLittleAsNeeded) {
    scroll->scrollRectToVisible({0, 900, 320, 50}, false);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 550);  // the rect's bottom meets the view's
    scroll->scrollRectToVisible({0, 600, 320, 50}, false);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 550);  // already visible
    scroll->scrollRectToVisible({0, 100, 320, 50}, false);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 100);
    scroll->scrollRectToVisible({0, 1990, 320, 50}, false);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 1600);  // no further than the content's end
}

TEST_F(ScrollViewTest, PanRecognizerTakesExtraTargetsAndScrollEnabledStopsDrags) {
    std::vector<GestureRecognizer::State> states;
    scroll->panGestureRecognizer()->addTarget([&states](GestureRecognizer& pan) { states.push_back(pan.state()); });
    ListTouch::drag(*scroll, {0, -60}, 4);
    ASSERT_GE(states.size(), 3u);
    EXPECT_EQ(states.front(), GestureRecognizer::State::Began);
    EXPECT_EQ(states.back(), GestureRecognizer::State::Ended);

    // A sideways drag on a view that only scrolls vertically does not take the touch.
    recorder->events.clear();
    ListTouch::drag(*scroll, {-80, 5});
    EXPECT_TRUE(recorder->events.empty());

    scroll->setScrollEnabled(false);
    recorder->events.clear();
    EXPECT_FALSE(ListTouch::drag(*scroll, {0, -60}));
    EXPECT_TRUE(recorder->events.empty());
}

TEST_F(ScrollViewTest, ASidewaysSwipeOnAVerticalListTurnsThePagerAroundIt) {
    auto pager = make<ScrollView>(Rect{0, 0, 320, 400});
    pager->setPagingEnabled(true);
    pager->setContentSize({640, 400});
    window->addSubview(pager);
    scroll->removeFromSuperview();
    pager->addSubview(scroll);
    ASSERT_TRUE(Touch::swipe(*scroll, SwipeDirection::Left, 200));
    scope.advance(1);
    EXPECT_DOUBLE_EQ(pager->contentOffset().x, 320);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 0);
    EXPECT_TRUE(recorder->events.empty());
}

TEST_F(ScrollViewTest, ZoomStaysWithinItsLimitsAndScalesTheContent) {
    scroll->setContentSize({320, 400});
    scroll->setZoomScale(2);  // no view to zoom: nothing happens
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), 1);

    recorder->zoomView = make<View>(Rect{0, 0, 320, 400});
    scroll->addSubview(recorder->zoomView);
    scroll->setMinimumZoomScale(1);
    scroll->setMaximumZoomScale(1.8);
    ListTouch::pinch(*scroll, 3);
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), 1.8);
    EXPECT_DOUBLE_EQ(scroll->contentSize().width, 320 * 1.8);
    EXPECT_EQ(recorder->events.back(), "zoom");
    scroll->setZoomScale(0.5);
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), 1);
    EXPECT_DOUBLE_EQ(scroll->contentSize().height, 400);
}

}  // namespace
