#pragma once
// kit::Keyboard: the on-screen keyboard. It rises when a text input becomes first responder and
// falls when it resigns, posting the platform's notifications with the keyboard's frame.

#include <memory>
#include <string>

#include "kit/ui/Geometry.h"

namespace kit {

class Window;

class Keyboard {
public:
    static inline const std::string WillShowNotification = "UIKeyboardWillShowNotification";
    static inline const std::string DidShowNotification = "UIKeyboardDidShowNotification";
    static inline const std::string WillHideNotification = "UIKeyboardWillHideNotification";
    static inline const std::string DidHideNotification = "UIKeyboardDidHideNotification";
    // userInfo keys: frames as {x, y, width, height} dictionaries, the duration in seconds.
    static inline const std::string FrameBeginUserInfoKey = "UIKeyboardFrameBeginUserInfoKey";
    static inline const std::string FrameEndUserInfoKey = "UIKeyboardFrameEndUserInfoKey";
    static inline const std::string AnimationDurationUserInfoKey = "UIKeyboardAnimationDurationUserInfoKey";
    static inline const std::string AnimationCurveUserInfoKey = "UIKeyboardAnimationCurveUserInfoKey";
    static constexpr double AnimationDuration = 0.25;

    static bool isVisible();
    // Up over this window (a keyboard left up by a window that is gone covers no other).
    static bool isShownOn(const Window& window);
    // In window coordinates: along the bottom edge when shown, just below it when hidden.
    static Rect frame();
    static double height();
    static void setHeight(double height);  // 216 by default

    // Posts will-show (and did-show after the animation) / will-hide (and did-hide).
    static void show(const Window& window);
    static void hide(const Window& window);
    static void reset();  // hidden, default height (between tests)
};

}  // namespace kit
