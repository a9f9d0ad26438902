#pragma once
// kit::ScreenTouch: a person moving between screens, for tests and scripts: the back button of
// the frontmost navigation bar, a tab of the tab bar, a shake of the device.

namespace kit {

class Window;

class ScreenTouch {
public:
    // Taps the back button of the frontmost visible navigation bar (a screen's own bar counts),
    // or its left item when it shows no back button. False when there is none to tap.
    static bool pressBack(Window& window);
    // Taps a tab of the frontmost visible tab bar; false when none shows or the index is wrong.
    static bool switchTab(Window& window, int index);
    // Shakes the device: the first responder hears of it, else the screen a person sees.
    static void shake(Window& window);
};

}  // namespace kit
