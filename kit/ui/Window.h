#pragma once
// kit::Window: the root of a view tree. It keeps the first responder, delivers touches to its
// views and has an overlay layer above everything else where alerts, sheets and the HUD appear.

#include <functional>
#include <memory>
#include <vector>

#include "kit/ui/View.h"

namespace kit {

class KeyboardView;
class TouchDispatcher;
class ViewController;

class Window : public View {
public:
    explicit Window(Rect frame = Rect{0, 0, 320, 568});
    ~Window() override;
    void didCreate() override;
    std::string typeName() const override { return "Window"; }
    bool isWindow() const override { return true; }

    // The key window receives typed text and is where tests look for what is shown.
    static std::shared_ptr<Window> keyWindow();
    void makeKeyWindow();
    void makeKeyAndVisible();
    bool isKeyWindow() const;

    // The root screen: its view fills the window below presented screens and the overlay layer;
    // it appears when the window is (or becomes) the key window.
    std::shared_ptr<ViewController> rootViewController() const { return _rootViewController; }
    void setRootViewController(const std::shared_ptr<ViewController>& controller);

    // Above every other subview; lets touches through where it has no subview of its own.
    const std::shared_ptr<View>& overlayView() const { return _overlay; }
    // The on-screen keyboard's keys while it is up over this window (outside the view tree).
    const std::shared_ptr<KeyboardView>& keyboardView() const { return _keyboardView; }

    std::shared_ptr<View> firstResponder() const;
    View* firstResponderPointer() const;
    // Used by View: the current first responder resigns first; false when it refuses.
    bool makeFirstResponder(View* view);
    void dropFirstResponder();

    // Frames on a screen. A host that draws the window on a display says so before the window's
    // first screen is made, and tells it of each frame it has put on the display; without a host
    // (headless: tests and scripts) what the window holds counts as shown at once.
    void setShownByHost(bool shown);
    bool isShownByHost() const { return _shownByHost; }
    void frameShown();
    // Runs the block once what the window holds now is on the display: after the host's next
    // frame, or at once without a host.
    void afterNextFrame(std::function<void()> block);

    // Delivers touches at window points (kit::Touch drives these).
    TouchDispatcher& touchDispatcher();

    Ptr hitTest(Point point) override;
    void didAddSubview(View* subview) override;

private:
    std::shared_ptr<View> _overlay;
    std::shared_ptr<KeyboardView> _keyboardView;
    std::weak_ptr<View> _firstResponder;
    std::unique_ptr<TouchDispatcher> _touchDispatcher;
    std::shared_ptr<ViewController> _rootViewController;
    bool _shownByHost = false;
    std::vector<std::function<void()>> _afterNextFrame;
};

}  // namespace kit
