#pragma once
// kit::Animation: view animations as the application sees them. The new values are set at once
// (nothing here interpolates); what stays observable is the timing of the callbacks: a completion
// runs after delay + duration on the run loop's clock with finished = true, or, when a newer
// animation of the same property of the same view replaced it, at the next turn with
// finished = false. The block form and the begin/commit form share this contract.

#include <functional>
#include <string>

#include "kit/foundation/Value.h"

namespace kit {

class View;

enum class AnimationOptions : unsigned {
    None = 0,
    LayoutSubviews = 1 << 0,
    AllowUserInteraction = 1 << 1,
    BeginFromCurrentState = 1 << 2,
    Repeat = 1 << 3,  // runs until replaced: the completion comes only then, with finished = false
    Autoreverse = 1 << 4,
    CurveEaseInOut = 0,
    CurveEaseIn = 1 << 16,
    CurveEaseOut = 2 << 16,
    CurveLinear = 3 << 16,
    TransitionFlipFromLeft = 1 << 20,
    TransitionFlipFromRight = 2 << 20,
    TransitionCurlUp = 3 << 20,
    TransitionCurlDown = 4 << 20,
    TransitionCrossDissolve = 5 << 20,
};

constexpr AnimationOptions operator|(AnimationOptions a, AnimationOptions b) {
    return AnimationOptions(unsigned(a) | unsigned(b));
}
constexpr bool hasOption(AnimationOptions options, AnimationOptions option) {
    return (unsigned(options) & unsigned(option)) == unsigned(option) && unsigned(option) != 0;
}

enum class AnimationCurve { EaseInOut, EaseIn, EaseOut, Linear };

class Animation {
public:
    using Completion = std::function<void(bool finished)>;
    using DidStop = std::function<void(const std::string& animationID, bool finished, const Value& context)>;

    static void animate(double duration, double delay, AnimationOptions options, std::function<void()> changes,
                        Completion completion = {});
    static void animateSpring(double duration, double delay, double damping, double velocity,
                              AnimationOptions options, std::function<void()> changes, Completion completion = {});
    // A transition of a view's content (flip, cross-dissolve): the changes happen at once.
    static void transition(View* view, double duration, AnimationOptions options, std::function<void()> changes,
                           Completion completion = {});

    // The begin/commit form: property changes between the two belong to one animation.
    static void beginAnimations(std::string animationID = "", Value context = {});
    static void setAnimationDuration(double seconds);
    static void setAnimationDelay(double seconds);
    static void setAnimationCurve(AnimationCurve curve);
    static void setAnimationRepeatCount(double count);
    static void setAnimationWillStart(std::function<void(const std::string& animationID, const Value& context)> fn);
    static void setAnimationDidStop(DidStop fn);
    static void commitAnimations();

    static void setAnimationsEnabled(bool enabled);
    static bool areAnimationsEnabled();
    static void performWithoutAnimation(const std::function<void()>& changes);

    // Views report property changes here; inside an animation they join it, replacing any older
    // animation of the same property of the same view.
    static void willChange(View* view, const std::string& property);
    // Ends every animation of the view at once with finished = false (the layer's remove-all).
    static void removeAll(View* view);
    static bool isAnimating(const View* view, const std::string& property = "");
    static int runningCount();
    // The view went away: forget its properties (its animations still complete on time).
    static void forgetView(const View* view);
    static void reset();  // forgets everything in flight (between tests)
};

}  // namespace kit
