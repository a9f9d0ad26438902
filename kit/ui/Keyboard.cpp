/*
 * Keeps one process-wide keyboard state in a function-local static and moves it between frames
 * computed from the window's bounds. show and hide update that state first. Each then posts its
 * will-notification at once and its did-notification AnimationDuration later on the main run loop,
 * both with the same begin and end frames.
 */
#include "kit/ui/Keyboard.h"

#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/RunLoop.h"
#include "kit/ui/KeyboardAvoidance.h"
#include "kit/ui/Window.h"

namespace kit {

namespace {

constexpr double defaultHeight = 216;

struct KeyboardState {
    bool visible = false;
    std::weak_ptr<const View> window;  // the window it rose over
    double height = defaultHeight;
    Rect frame;
};

KeyboardState& state() {
    static KeyboardState keyboard;
    return keyboard;
}

Value userInfo(const Rect& begin, const Rect& end) {
    return Value::dictionary({{Keyboard::FrameBeginUserInfoKey, begin.toValue()},
                              {Keyboard::FrameEndUserInfoKey, end.toValue()},
                              {Keyboard::AnimationDurationUserInfoKey, Keyboard::AnimationDuration},
                              {Keyboard::AnimationCurveUserInfoKey, 7}});
}

void announce(const std::string& willName, const std::string& didName, const Rect& begin, const Rect& end) {
    Value info = userInfo(begin, end);
    NotificationCenter::defaultCenter().post(willName, {}, info);
    RunLoop::main().after(Keyboard::AnimationDuration,
                          [didName, info] { NotificationCenter::defaultCenter().post(didName, {}, info); });
}

}  // namespace

bool Keyboard::isVisible() { return state().visible; }
bool Keyboard::isShownOn(const Window& window) {
    // The window is held weakly, so once it is destroyed lock() yields null and no window matches.
    return state().visible && state().window.lock().get() == &window;
}
Rect Keyboard::frame() { return state().frame; }
double Keyboard::height() { return state().height; }
void Keyboard::setHeight(double height) { state().height = height; }

void Keyboard::show(const Window& window) {
    Rect screen = window.bounds();
    // For bounds 320x568 and the default height of 216, hidden is {0, 568, 320, 216}, just below
    // the bottom edge, and shown is {0, 352, 320, 216}.
    Rect hidden{0, screen.height(), screen.width(), state().height};
    Rect shown{0, screen.height() - state().height, screen.width(), state().height};
    // Showing again while up starts from the current frame, not from below the screen.
    Rect begin = state().visible ? state().frame : hidden;
    state().visible = true;
    state().frame = shown;
    state().window = window.weak_from_this();
    announce(WillShowNotification, DidShowNotification, begin, shown);
}

void Keyboard::hide(const Window& window) {
    if (!state().visible) return;
    Rect screen = window.bounds();
    Rect begin = state().frame;
    Rect hidden{0, screen.height(), screen.width(), state().height};
    state().visible = false;
    state().frame = hidden;
    // Room given to a scroll view is taken back before the will-hide notification is posted.
    KeyboardAvoidance::release();
    announce(WillHideNotification, DidHideNotification, begin, hidden);
}

void Keyboard::reset() {
    state() = KeyboardState{};
    KeyboardAvoidance::reset();
}

}  // namespace kit
