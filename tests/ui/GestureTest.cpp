/*
 * Exercises the gesture recognizers on a 320 × 480 window whose 320 × 400 logging view sits at the
 * top. Touches come from the Touch helpers or straight from the window's dispatcher, and time
 * moves only when UiTestScope is advanced. Each recognizer is attached through the fixture's
 * attach, whose action appends "tag:state" to one shared log. Tests can therefore compare the
 * order of state changes across several recognizers. TouchLog keeps what the view itself still
 * receives, which shows when a recognizer took the touch away. The cases cover tap, double-tap
 * dependency, swipe, pan, long press, delegate arbitration, controls and moving a recognizer
 * between views.
 */
#include "kit/ui/GestureRecognizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestScope.h"
#include "kit/ui/Control.h"
#include "kit/ui/LongPressGestureRecognizer.h"
#include "kit/ui/PanGestureRecognizer.h"
#include "kit/ui/SwipeGestureRecognizer.h"
#include "kit/ui/TapGestureRecognizer.h"
#include "kit/ui/Touch.h"
#include "kit/ui/TouchDispatcher.h"
#include "kit/ui/Window.h"

namespace {

using kit::GestureRecognizer;
using kit::make;
using kit::Point;
using kit::Rect;
using kit::Touch;
using kit::View;
using State = GestureRecognizer::State;

// A view that records the touches it is given.
class TouchLog : public View {
public:
    using View::View;
    // Entries are "began", "moved", "ended" or "cancelled" in the order the view received them.
    std::vector<std::string> touches;
    void touchesBegan(const kit::TouchPoint&) override { touches.push_back("began"); }
    void touchesMoved(const kit::TouchPoint&) override {
        // A run of moves is stored as one "moved", so expectations do not depend on how many steps
        // a drag is split into.
        if (touches.empty() || touches.back() != "moved") touches.push_back("moved");
    }
    void touchesEnded(const kit::TouchPoint&) override { touches.push_back("ended"); }
    void touchesCancelled(const kit::TouchPoint&) override { touches.push_back("cancelled"); }
};

// Gives the lower-case word used after the colon in every log entry; "?" is returned for a value
// outside the enumeration.
const char* name(State state) {
    switch (state) {
    case State::Possible: return "possible";
    case State::Began: return "began";
    case State::Changed: return "changed";
    case State::Ended: return "ended";
    case State::Cancelled: return "cancelled";
    case State::Failed: return "failed";
    }
    return "?";
}

class GestureTest : public ::testing::Test {
protected:
    // Declared first, so it is constructed before the window and views and destroyed after them.
    kit::testing::UiTestScope scope;
    std::shared_ptr<kit::Window> window = make<kit::Window>(Rect{0, 0, 320, 480});
    std::shared_ptr<TouchLog> pad = make<TouchLog>(Rect{0, 0, 320, 400});
    // Shared by every recognizer made with attach, so the interleaving of several recognizers'
    // states is visible in one list.
    std::vector<std::string> log;

    // Every test starts with the pad already in the window, so window-level drags reach it.
    void SetUp() override { window->addSubview(pad); }

    template <class R>
    std::shared_ptr<R> attach(const std::string& tag, View& view) {
        // Copies the tag into the action and captures the fixture by this, so the action writes to
        // this test's log on every state change the recognizer reports.
        auto recognizer = std::make_shared<R>([this, tag](GestureRecognizer& r) { log.push_back(tag + ":" + name(r.state())); });
        // The view holds the recognizer; the returned pointer only lets the test configure and
        // inspect it.
        view.addGestureRecognizer(recognizer);
        return recognizer;
    }
    using Log = std::vector<std::string>;
};

TEST_F(GestureTest, TapRecognizesAndTakesTheTouchFromTheView) {
    auto tap = attach<kit::TapGestureRecognizer>("tap", *pad);
    // A tap is discrete: it reports only "ended", never "began".
    EXPECT_TRUE(Touch::tap(*pad));
    EXPECT_EQ(log, (Log{"tap:ended"}));
    // By default the recognizer cancels the view's touch once it recognizes, so the view sees
    // "cancelled" instead of "ended".
    EXPECT_EQ(pad->touches, (Log{"began", "cancelled"}));
    EXPECT_EQ(tap->state(), State::Possible);  // ready for the next sequence

    tap->setCancelsTouchesInView(false);
    pad->touches.clear();
    // With cancelling turned off, the view keeps its ordinary began/ended pair even though the tap
    // still recognizes.
    Touch::tap(*pad);
    EXPECT_EQ(pad->touches, (Log{"began", "ended"}));

    tap->setEnabled(false);
    log.clear();
    // A disabled recognizer runs no action at all.
    Touch::tap(*pad);
    EXPECT_TRUE(log.empty());
}

TEST_F(GestureTest, ATapThatWandersFails) {
    attach<kit::TapGestureRecognizer>("tap", *pad);
    // The 30-point movement makes the tap fail; failing does not cancel anything, so the pad sees
    // the whole sequence.
    Touch::drag(*window, {100, 100}, {100, 130});
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(pad->touches, (Log{"began", "moved", "ended"}));
}

TEST_F(GestureTest, SingleTapWaitsForTheDoubleTapToFail) {
    auto single = attach<kit::TapGestureRecognizer>("single", *pad);
    auto twice = attach<kit::TapGestureRecognizer>("double", *pad);
    twice->setNumberOfTapsRequired(2);
    // The single tap may only recognize once the double-tap recognizer has failed.
    single->requireToFail(twice);

    Touch::tap(*pad, 2);
    EXPECT_EQ(log, (Log{"double:ended"}));
    // The double tap succeeded, so the single tap fails instead of firing late; a full second
    // later the log is unchanged.
    scope.advance(1);
    EXPECT_EQ(log, (Log{"double:ended"}));

    log.clear();
    Touch::tap(*pad);
    EXPECT_TRUE(log.empty());  // might still become a double tap
    // After one tap the double tap is still possible: nothing is reported at 0.3 s, and the single
    // tap fires by 0.4 s. The double tap's wait therefore ends between those two times.
    scope.advance(0.3);
    EXPECT_TRUE(log.empty());
    scope.advance(0.1);
    EXPECT_EQ(log, (Log{"single:ended"}));

    // Two taps too far apart in time are two single taps.
    log.clear();
    Touch::tap(*pad);
    scope.advance(0.5);
    // 0.5 s is beyond that wait, so the first single tap has already fired before the second tap
    // starts a new sequence.
    Touch::tap(*pad);
    scope.advance(0.5);
    EXPECT_EQ(log, (Log{"single:ended", "single:ended"}));
}

TEST_F(GestureTest, SwipeRecognizesOnlyItsDirections) {
    auto swipe = attach<kit::SwipeGestureRecognizer>("swipe", *pad);
    // Directions are bit flags, so one recognizer accepts either of the two combined directions.
    swipe->setDirection(kit::SwipeDirection::Left | kit::SwipeDirection::Up);
    struct Case {
        kit::SwipeDirection direction;
        bool recognized;
    };
    const Case cases[] = {{kit::SwipeDirection::Left, true}, {kit::SwipeDirection::Up, true},
                          {kit::SwipeDirection::Right, false}, {kit::SwipeDirection::Down, false}};
    for (const auto& c : cases) {
        log.clear();
        Touch::swipe(*pad, c.direction);
        // The streamed number identifies which direction failed.
        EXPECT_EQ(log, c.recognized ? Log{"swipe:ended"} : Log{}) << unsigned(c.direction);
    }
    // A slow or crooked movement is no swipe.
    log.clear();
    // 100 points leftwards over 2 seconds is too slow to count as a swipe.
    Touch::drag(*window, {200, 200}, {100, 200}, 2.0);
    // 50 points left and 60 down within 0.1 s is too far off a single axis to count.
    Touch::drag(*window, {200, 200}, {150, 260}, 0.1);
    EXPECT_TRUE(log.empty());
}

TEST_F(GestureTest, PanReportsStatesTranslationAndVelocityToEveryTarget) {
    auto pan = attach<kit::PanGestureRecognizer>("pan", *pad);
    std::vector<Point> translations;
    Point endVelocity;
    // A second target runs alongside attach's logger, so both are called on each of the five state
    // changes.
    pan->addTarget([&](GestureRecognizer& r) {
        auto& panning = static_cast<kit::PanGestureRecognizer&>(r);
        translations.push_back(panning.translationInView(pad.get()));
        endVelocity = panning.velocityInView(pad.get());
    });
    // The drag goes from (100, 100) to (160, 140) in 4 steps over 0.2 s, which is 15 × 10 points
    // per 0.05 s step. That gives 300 × 200 points per second and a final translation of 60 × 40.
    Touch::drag(*window, {100, 100}, {160, 140}, 0.2, 4);
    EXPECT_EQ(log, (Log{"pan:began", "pan:changed", "pan:changed", "pan:changed", "pan:ended"}));
    ASSERT_EQ(translations.size(), 5u);
    EXPECT_EQ(translations.back(), (Point{60, 40}));
    // 15 x 10 points per 0.05 s step.
    EXPECT_NEAR(endVelocity.x, 300, 1e-6);
    EXPECT_NEAR(endVelocity.y, 200, 1e-6);
    // The touched view lost its touch to the pan as soon as the pan began.
    EXPECT_EQ(pad->touches, (Log{"began", "cancelled"}));
}

TEST_F(GestureTest, PanTranslationCanBeResetAndCancellationIsReported) {
    auto pan = attach<kit::PanGestureRecognizer>("pan", *pad);
    std::vector<double> xs;
    pan->addTarget([&](GestureRecognizer&) {
        // The translation is read before it is reset, so each entry is the movement since the
        // previous callback.
        xs.push_back(pan->translationInView(nullptr).x);
        pan->setTranslation({}, nullptr);  // report each step on its own
    });
    auto& dispatcher = Touch::dispatcherFor(*window);
    dispatcher.touchBegan({10, 10});
    // First report is 30 − 10 = 20. The next move adds 35 − 30 = 5, and the cancel adds no
    // movement, giving 0.
    dispatcher.touchMoved({30, 10});
    dispatcher.touchMoved({35, 10});
    // Cancellation from the dispatcher reaches the target as "cancelled", not "ended".
    dispatcher.touchCancelled();
    EXPECT_EQ(xs, (std::vector<double>{20, 5, 0}));
    EXPECT_EQ(log, (Log{"pan:began", "pan:changed", "pan:cancelled"}));
    // A touch that hardly moves never begins a pan.
    log.clear();
    // A 5-point movement stays under the pan's starting distance.
    Touch::drag(*window, {10, 10}, {15, 10});
    EXPECT_TRUE(log.empty());
}

TEST_F(GestureTest, LongPressNeedsAStillFingerForTheMinimumDuration) {
    auto press = attach<kit::LongPressGestureRecognizer>("press", *pad);
    // A still finger held for 1.0 s reports "began" once the minimum duration passes and "ended"
    // on lift.
    EXPECT_TRUE(Touch::longPress(*pad, 1.0));
    EXPECT_EQ(log, (Log{"press:began", "press:ended"}));

    log.clear();
    // 0.3 s is shorter than the minimum duration, so nothing is reported.
    Touch::longPress(*pad, 0.3);
    EXPECT_TRUE(log.empty());

    log.clear();
    auto& dispatcher = Touch::dispatcherFor(*window);
    dispatcher.touchBegan({50, 50});
    // Moving 30 points before the duration elapses makes the press fail, even though the finger
    // then stays down for a full second.
    dispatcher.touchMoved({50, 80});
    scope.advance(1);
    dispatcher.touchEnded({50, 80});
    EXPECT_TRUE(log.empty());
    // After the sequence ends the failed recognizer is back in Possible.
    EXPECT_EQ(press->state(), State::Possible);
}

TEST_F(GestureTest, OneRecognizerWinsUnlessTheDelegateAllowsBoth) {
    // allow answers whether two recognizers may both recognize; begin answers whether the
    // delegated recognizer may start at all.
    struct Together : kit::GestureRecognizerDelegate {
        bool allow = false;
        bool begin = true;
        bool shouldRecognizeSimultaneously(GestureRecognizer&, GestureRecognizer&) override { return allow; }
        bool gestureRecognizerShouldBegin(GestureRecognizer&) override { return begin; }
    };
    auto delegate = std::make_shared<Together>();
    auto inner = attach<kit::PanGestureRecognizer>("inner", *pad);
    auto outer = attach<kit::PanGestureRecognizer>("outer", *window);
    // Only the inner pan has the delegate, and its answers alone decide both simultaneity and the
    // inner pan's start.
    inner->setDelegate(delegate);
    // The inner pan on the deepest view wins, and the outer pan never reports.
    Touch::drag(*window, {100, 100}, {100, 200}, 0.1, 2);
    EXPECT_EQ(log, (Log{"inner:began", "inner:changed", "inner:ended"}));  // the deepest view's first

    log.clear();
    delegate->allow = true;
    Touch::drag(*window, {100, 100}, {100, 200}, 0.1, 1);
    // With simultaneity allowed, both recognizers report, interleaved event by event.
    EXPECT_EQ(log, (Log{"inner:began", "outer:began", "inner:ended", "outer:ended"}));

    log.clear();
    delegate->allow = false;
    delegate->begin = false;  // the inner one declines, so the outer one may have it
    Touch::drag(*window, {100, 100}, {100, 200}, 0.1, 1);
    EXPECT_EQ(log, (Log{"outer:began", "outer:ended"}));
}

TEST_F(GestureTest, ControlsKeepTheirTapsFromRecognizersAbove) {
    auto button = make<kit::Control>(Rect{10, 10, 100, 44});
    pad->addSubview(button);
    int pressed = 0;
    // The button counts only TouchUpInside actions.
    button->addAction([&](kit::Control&) { ++pressed; }, kit::ControlEvent::TouchUpInside);
    attach<kit::TapGestureRecognizer>("tap", *pad);
    attach<kit::PanGestureRecognizer>("pan", *pad);

    // The tap is delivered to the button, which fires once, and neither recognizer on its
    // superview reports.
    EXPECT_TRUE(Touch::tap(*button));
    EXPECT_EQ(pressed, 1);
    EXPECT_TRUE(log.empty());

    // A pan is not a tap: it takes the touch from the button, which then does nothing.
    Touch::drag(*window, {20, 20}, {20, 120});
    // The pan took the touch, so the button never saw a touch-up inside and its count stays at 1.
    EXPECT_EQ(pressed, 1);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "pan:began");
    EXPECT_EQ(log.back(), "pan:ended");

    // A disabled button does not shield the recognizers above it.
    log.clear();
    // Once the button is disabled, it no longer shields the tap recognizer on the pad, which now
    // recognizes while the button's count stays put.
    button->setEnabled(false);
    Touch::tap(*button);
    EXPECT_EQ(log, (Log{"tap:ended"}));
    EXPECT_EQ(pressed, 1);
}

TEST_F(GestureTest, ARecognizerLeavesWithItsView) {
    auto child = make<View>(Rect{0, 0, 50, 50});
    auto tap = attach<kit::TapGestureRecognizer>("tap", *child);
    EXPECT_EQ(tap->view(), child.get());
    // A recognizer belongs to at most one view; adding it elsewhere takes it out of its old view's
    // list.
    pad->addGestureRecognizer(tap);  // moves it
    EXPECT_TRUE(child->gestureRecognizers().empty());
    EXPECT_EQ(tap->view(), pad.get());
    // Removal is by raw pointer and clears the recognizer's view.
    pad->removeGestureRecognizer(tap.get());
    EXPECT_EQ(tap->view(), nullptr);
    pad->addGestureRecognizer(tap);
    pad->removeFromSuperview();
    // After the view is taken out of the window and the fixture drops it, view() reads nullptr
    // rather than pointing at the released view.
    pad.reset();
    EXPECT_EQ(tap->view(), nullptr);
}

}  // namespace
