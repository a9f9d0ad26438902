#pragma once
// kit::Responder: what receives touches and text input. Touches a responder does not handle go to
// its next responder (a view's controller, else its superview), as on the platform.

#include <string>

#include "kit/foundation/Value.h"
#include "kit/ui/Geometry.h"
#include "kit/ui/TextInputTraits.h"

namespace kit {

class View;

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

// One finger's state within a touch sequence (the platform's touch object).
struct TouchPoint {
    Point location;            // in the coordinates of the root of the tree (the window)
    Point previousLocation;
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
    double timestamp = 0;      // on the run loop's clock
    View* root = nullptr;      // the window (or bare tree root) the touch happens in
    View* view = nullptr;      // the view the touch began in (hit test result)

    Point locationIn(const View* view) const;  // nullptr: root coordinates
    Point previousLocationIn(const View* view) const;
};

class Responder : public Object {
public:
    virtual Responder* nextResponder() const { return nullptr; }

    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool canResignFirstResponder() const { return true; }
    virtual bool becomeFirstResponder() { return false; }
    virtual bool resignFirstResponder() { return true; }
    virtual bool isFirstResponder() const { return false; }

    // Text input from the keyboard (kit::Touch::type); a text input raises the keyboard when it
    // becomes first responder.
    virtual bool isTextInput() const { return false; }
    virtual void insertText(const std::string& text);
    virtual void deleteBackward() {}
    // The return key, drawn or physical: a line break unless the input makes more of it.
    virtual void pressReturnKey() { insertText("\n"); }
    // The keyboard the input asks for.
    virtual KeyboardType keyboardType() const { return KeyboardType::Default; }
    virtual ReturnKeyType returnKeyType() const { return ReturnKeyType::Default; }

    // Unhandled touches travel up the responder chain.
    virtual void touchesBegan(const TouchPoint& touch);
    virtual void touchesMoved(const TouchPoint& touch);
    virtual void touchesEnded(const TouchPoint& touch);
    virtual void touchesCancelled(const TouchPoint& touch);
    // A shake of the device.
    virtual void motionEnded();
};

}  // namespace kit
