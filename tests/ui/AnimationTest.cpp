/*
 * Checks the view animation layer against a manual clock: values change at once, and each
 * completion is recorded as its name, whether it finished and the milliseconds since the test
 * began. The tests advance the clock in steps and read the record to see when completions fire and
 * which animation ends another. Block animations, begin/commit blocks, repeats, disabled animation
 * and views released mid-animation all report through the same recorder.
 */
#include "kit/ui/Animation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "UiTestScope.h"
#include "kit/foundation/RunLoop.h"
#include "kit/ui/View.h"

namespace {

using kit::Animation;
using kit::make;
using kit::Rect;
using kit::View;

class AnimationTest : public ::testing::Test {
protected:
    kit::testing::UiTestScope scope;
    // Captured at construction, before any animation starts; one test resets it between parts.
    double start = scope.now();
    std::vector<std::string> events;
    std::shared_ptr<View> view = make<View>(Rect{0, 0, 10, 10});
    std::shared_ptr<View> other = make<View>(Rect{0, 0, 10, 10});

    // "name:YES@ms since start" for each completion.
    std::function<void(bool)> completion(std::string name) {
        return [this, name](bool finished) {
            // Rounded to whole milliseconds, so 0.3 seconds elapsed gives 300.
            long ms = std::lround((scope.now() - start) * 1000);
            events.push_back(name + (finished ? ":YES@" : ":NO@") + std::to_string(ms));
        };
    }
    using Events = std::vector<std::string>;
};

// Delay 0.3 plus duration 0.2 makes the completion due at 0.5 s; it is reported at 500 though the
// clock is advanced to 510 ms.
TEST_F(AnimationTest, ValuesChangeAtOnceAndCompletionWaitsForDelayPlusDuration) {
    View::animate(0.3, 0.2, [&] {
        view->setAlpha(0);
        view->setFrame(Rect{5, 5, 20, 20});
    }, completion("fade"));
    EXPECT_EQ(view->alpha(), 0);
    EXPECT_EQ(view->frame(), (Rect{5, 5, 20, 20}));
    EXPECT_TRUE(Animation::isAnimating(view.get(), "opacity"));

    scope.advance(0.49);
    EXPECT_TRUE(events.empty());
    scope.advance(0.02);
    EXPECT_EQ(events, (Events{"fade:YES@500"}));
    EXPECT_FALSE(Animation::isAnimating(view.get()));
    EXPECT_EQ(Animation::runningCount(), 0);
}

TEST_F(AnimationTest, ANewerAnimationOfTheSamePropertyEndsTheOlderUnfinished) {
    View::animate(0.5, [&] { view->setAlpha(0); }, completion("first"));
    scope.advance(0.1);
    // The first animation, replaced 100 ms in, ends unfinished at 100; the second runs 0.5 s from
    // there and finishes at 600.
    View::animate(0.5, [&] { view->setAlpha(1); }, completion("second"));
    EXPECT_TRUE(events.empty());  // the replaced one hears of it at the next turn, not inside the call
    scope.advance(0.01);
    EXPECT_EQ(events, (Events{"first:NO@100"}));
    scope.advance(1);
    EXPECT_EQ(events, (Events{"first:NO@100", "second:YES@600"}));
}

TEST_F(AnimationTest, OtherPropertiesAndOtherViewsDoNotInterfere) {
    View::animate(0.5, [&] { view->setAlpha(0); }, completion("alpha"));
    View::animate(0.3, [&] { view->setBackgroundColor(kit::Color::redColor()); }, completion("colour"));
    View::animate(0.4, [&] { other->setAlpha(0); }, completion("other"));
    scope.advance(1);
    // Each completes at its own duration, in order of due time.
    EXPECT_EQ(events, (Events{"colour:YES@300", "other:YES@400", "alpha:YES@500"}));
}

TEST_F(AnimationTest, PartlyReplacedAnimationStillEndsOnTimeButUnfinished) {
    View::animate(0.5, [&] {
        view->setAlpha(0);
        view->setCenter({50, 50});
    }, completion("both"));
    // Only the opacity part of "both" is replaced; its centre part keeps it running until 500,
    // where it ends unfinished.
    View::animate(0.2, [&] { view->setAlpha(1); }, completion("alpha"));
    scope.advance(0.3);
    EXPECT_EQ(events, (Events{"alpha:YES@200"}));
    scope.advance(0.3);
    EXPECT_EQ(events, (Events{"alpha:YES@200", "both:NO@500"}));
}

TEST_F(AnimationTest, FrameAndCenterShareThePosition) {
    View::animate(0.5, [&] { view->setFrame(Rect{1, 1, 10, 10}); }, completion("frame"));
    View::animate(0.5, [&] { view->setCenter({40, 40}); }, completion("center"));
    scope.advance(0.6);
    // The frame animation also owned the bounds, which the centre does not touch.
    EXPECT_EQ(events, (Events{"frame:NO@500", "center:YES@500"}));  // same due time: scheduling order
}

TEST_F(AnimationTest, BeginCommitBlocksReportToTheirDidStopCallback) {
    std::vector<std::string> stops;
    auto didStop = [&](const std::string& id, bool finished, const kit::Value& context) {
        stops.push_back(id + (finished ? ":YES:" : ":NO:") + context["step"].stringValue() + "@" +
                        std::to_string(std::lround((scope.now() - start) * 1000)));
    };
    // Delay 0.1 plus duration 0.4 makes "slide" due at 500, after "fade" at its default 200.
    Animation::beginAnimations("slide", kit::Value::dictionary({{"step", 1}}));
    Animation::setAnimationDuration(0.4);
    Animation::setAnimationDelay(0.1);
    Animation::setAnimationDidStop(didStop);
    view->setFrame(Rect{100, 0, 10, 10});
    Animation::commitAnimations();
    EXPECT_EQ(view->left(), 100);

    Animation::beginAnimations("fade", kit::Value::dictionary({{"step", 2}}));
    Animation::setAnimationDidStop(didStop);  // default duration 0.2
    other->setAlpha(0.5);
    Animation::commitAnimations();

    scope.advance(1);
    EXPECT_EQ(stops, (std::vector<std::string>{"fade:YES:2@200", "slide:YES:1@500"}));

    // A block animation of the same property replaces a begin/commit one.
    stops.clear();
    start = scope.now();
    Animation::beginAnimations("slide");
    Animation::setAnimationDidStop(didStop);
    view->setFrame(Rect{0, 0, 10, 10});
    Animation::commitAnimations();
    View::animate(0.1, [&] { view->setFrame(Rect{9, 9, 10, 10}); }, completion("block"));
    scope.advance(1);
    // The begin/commit animation is replaced at once by the block one of the same frame, so it
    // stops unfinished at 0 ms with no "step" in its context.
    EXPECT_EQ(stops, (std::vector<std::string>{"slide:NO:@0"}));
    EXPECT_EQ(events, (Events{"block:YES@100"}));
}

TEST_F(AnimationTest, RepeatingAnimationCompletesOnlyWhenReplaced) {
    Animation::animate(0.2, 0, kit::AnimationOptions::Repeat | kit::AnimationOptions::Autoreverse,
                       [&] { view->setAlpha(0.2); }, completion("pulse"));
    // A repeating animation never comes due, however far the clock moves.
    scope.advance(5);
    EXPECT_TRUE(events.empty());
    Animation::removeAll(view.get());
    scope.advance(0.01);
    // Removal ends it unfinished at the time it was removed, 5000 ms.
    EXPECT_EQ(events, (Events{"pulse:NO@5000"}));
}

TEST_F(AnimationTest, WithoutAnimationTheCompletionComesAtTheNextTurn) {
    Animation::setAnimationsEnabled(false);
    View::animate(2, [&] { view->setAlpha(0.3); }, completion("off"));
    EXPECT_EQ(view->alpha(), 0.3);
    EXPECT_FALSE(Animation::isAnimating(view.get()));
    // The clock does not move, so the completion reports 0 ms.
    kit::RunLoop::main().runOnce();
    EXPECT_EQ(events, (Events{"off:YES@0"}));
    // Animation is turned back on because the second part needs it.
    Animation::setAnimationsEnabled(true);

    // performWithoutAnimation inside an animation keeps those changes out of it.
    View::animate(0.5, [&] {
        Animation::performWithoutAnimation([&] { other->setAlpha(0); });
        view->setAlpha(1);
    }, completion("outer"));
    EXPECT_FALSE(Animation::isAnimating(other.get()));
    EXPECT_TRUE(Animation::isAnimating(view.get(), "opacity"));
}

TEST_F(AnimationTest, ZeroDurationStillCompletesAsynchronously) {
    View::animate(0, [&] { view->setAlpha(0); }, completion("instant"));
    EXPECT_TRUE(events.empty());
    // Even a zero-length animation completes only when the loop turns, never inside the call.
    scope.advance(0);
    EXPECT_EQ(events, (Events{"instant:YES@0"}));
}

TEST_F(AnimationTest, AViewThatGoesAwayStillLetsItsAnimationComplete) {
    View::animate(0.3, [&] { view->setAlpha(0); }, completion("gone"));
    view.reset();
    // The completion still runs after the last shared pointer to the view has been released.
    scope.advance(0.3);
    EXPECT_EQ(events, (Events{"gone:YES@300"}));
}

}  // namespace
