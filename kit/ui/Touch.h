#pragma once
// kit::Touch: a person's fingers for tests and scripts. Every gesture goes through the tree's root
// (the window) the way real touches do: hit testing, gesture recognizers, then the touched view.
// Gestures that take time (swipes, drags, long presses) advance the main run loop.

#include <memory>
#include <string>
#include <vector>

#include "kit/ui/Geometry.h"
#include "kit/ui/SwipeGestureRecognizer.h"

namespace kit {

class TouchDispatcher;
class View;

class Touch {
public:
    enum class Match { Exact, Contains };

    // Taps at a root point; returns the view the touch went to (nullptr: nothing there).
    static std::shared_ptr<View> tap(View& root, Point point, int taps = 1);
    // Taps the middle of the visible part of a view. True when the tap reached the view (or the
    // view it belongs to, such as the button of a title label); false when the view cannot be seen
    // or something in front of it took the tap.
    static bool tap(View& view, int taps = 1);
    // Whether a tap on the middle of the view's visible part would reach it now, without tapping.
    static bool reachable(View& view);
    // Taps the frontmost visible view showing the text (its displayed text or accessibility
    // label). True when found and the tap reached it.
    static bool tapText(View& root, const std::string& text, Match match = Match::Exact);
    static std::shared_ptr<View> findText(View& root, const std::string& text, Match match = Match::Exact);
    // Every visible non-empty text, front to back.
    static std::vector<std::string> visibleTexts(View& root);
    static bool showsText(View& root, const std::string& text, Match match = Match::Exact);

    // Keyboard input to the window's first responder, one character at a time. False when no
    // text input is first responder.
    static bool type(View& window, const std::string& text);
    static bool deleteBackward(View& window, int count = 1);
    static bool pressReturn(View& window);
    // Taps the key of the on-screen keyboard that shows the label ("a", "⌫", "空格", "完成").
    // False when the window's keyboard is down or shows no such key.
    static bool tapKey(View& window, const std::string& label);

    // Drags from one root point to another in steps over the duration; returns the touched view.
    static std::shared_ptr<View> drag(View& root, Point from, Point to, double duration = 0.2, int steps = 8);
    static bool swipe(View& view, SwipeDirection direction, double distance = 100);
    static bool longPress(View& view, double seconds = 1.0);
    // Shakes the device: the first responder (else the root) hears of it.
    static void shake(View& root);

    // The dispatcher touches of a tree go through (the window's own for a window).
    static TouchDispatcher& dispatcherFor(View& root);
    // The middle of what can be seen of the view, in root coordinates; false when nothing can.
    static bool visibleCenter(const View& view, Point& center);
};

}  // namespace kit
