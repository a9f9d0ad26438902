#pragma once
// kit::ScreenActions: what a person does to the application beyond touching a point, for the
// window host and the script runner alike: go back (the back button of the navigation bar, else
// the screen's own left bar button, else a pop, else closing a presented screen), pick a tab,
// shake the phone, scroll what lies under a point, and drag without flinging.

#include <memory>
#include <string>

#include "kit/ui/Geometry.h"

namespace kit {

class ScrollView;
class TabBarController;
class ViewController;
class Window;

class ScreenActions {
public:
    // The screen a person sees (through containers and presentations); null without a root screen.
    static std::shared_ptr<ViewController> visibleScreen(const Window& window);
    // False when there is nothing to go back from.
    static bool goBack(Window& window);
    // Taps the tab (counted from 0 at the left) of the tab bar controller that shows; false with
    // a reason when there is no such tab.
    static bool selectTab(Window& window, int index, std::string* error = nullptr);
    static std::shared_ptr<TabBarController> tabBarController(const Window& window);
    // The motion goes to the first responder, else to the screen that shows.
    static void shake(Window& window);
    // The innermost scroll view under the window point that can move along the axis.
    static std::shared_ptr<ScrollView> scrollViewAt(Window& window, Point point, bool vertical = true);
    // Moves that scroll view's content by the amount (points), kept within its content.
    static bool scrollAt(Window& window, Point point, Point delta);
    // A finger from one point to another that stops before lifting, so the content does not
    // carry on; returns whether a view took the touch.
    static bool dragSlowly(Window& window, Point from, Point to);
};

}  // namespace kit
