/*
 * Holds a window's input state: the key window in a static weak slot, the first responder as a
 * weak pointer that decides when the keyboard shows and hides, and blocks waiting for the host's
 * next frame. An overlay made at creation stays above every other subview without taking touches,
 * and hitTest gives the keyboard's area to the keyboard view unless the overlay takes the touch.
 */
#include "kit/ui/Window.h"

#include "kit/ui/Keyboard.h"
#include "kit/ui/KeyboardAvoidance.h"
#include "kit/ui/KeyboardView.h"
#include "kit/ui/TouchDispatcher.h"
#include "kit/ui/ViewController.h"

namespace kit {

namespace {
std::weak_ptr<Window>& keyWindowSlot() {
    // One key window for the process, held weakly, so a destroyed window stops being key without
    // the slot being cleared.
    static std::weak_ptr<Window> slot;
    return slot;
}
}  // namespace

Window::Window(Rect frame) : View(frame) {}

Window::~Window() = default;

void Window::didCreate() {
    _overlay = make<View>(bounds());
    _overlay->setAutoresizingMask(Autoresizing::FlexibleSize);
    _overlay->setTransparentToTouches(true);
    addSubview(_overlay);
    _keyboardView = make<KeyboardView>(*this);
}

std::shared_ptr<Window> Window::keyWindow() {
    return keyWindowSlot().lock();
}

void Window::makeKeyWindow() {
    keyWindowSlot() = std::static_pointer_cast<Window>(shared_from_this());
}

void Window::makeKeyAndVisible() {
    setHidden(false);
    makeKeyWindow();
    // Only a root controller that has disappeared gets an appearance transition, so a second call
    // does not repeat it.
    if (_rootViewController && _rootViewController->appearanceState() == ViewController::AppearanceState::Disappeared) {
        _rootViewController->beginAppearanceTransition(true, false);
        _rootViewController->endAppearanceTransition();
    }
}

void Window::setRootViewController(const std::shared_ptr<ViewController>& controller) {
    auto previous = _rootViewController;
    _rootViewController = controller;
    ViewController::installAsRoot(*this, previous, controller);
}

void Window::setShownByHost(bool shown) {
    _shownByHost = shown;
    if (!shown) frameShown();  // nothing waits for frames that will not come
}

// Blocks that a block adds wait for the frame after this one.
void Window::frameShown() {
    auto due = std::move(_afterNextFrame);
    // Clearing after the move leaves the list surely empty, since a moved-from vector's contents
    // are unspecified.
    _afterNextFrame.clear();
    for (auto& block : due) block();
}

void Window::afterNextFrame(std::function<void()> block) {
    // When the host shows no frames, the block runs at once instead of waiting.
    if (!_shownByHost) return block();
    _afterNextFrame.push_back(std::move(block));
}

bool Window::isKeyWindow() const {
    return keyWindowSlot().lock().get() == this;
}

std::shared_ptr<View> Window::firstResponder() const {
    return _firstResponder.lock();
}

View* Window::firstResponderPointer() const {
    return _firstResponder.lock().get();
}

bool Window::makeFirstResponder(View* view) {
    auto current = _firstResponder.lock();
    if (current.get() == view) return true;
    // A responder that refuses to resign keeps its place, and the call reports false.
    if (current && !current->canResignFirstResponder()) return false;
    // Taken before the switch: the keyboard is hidden only when the old responder was a text input
    // and the new one is not.
    bool keyboardWasUp = current && current->isTextInput();
    _firstResponder = view->weak_from_this();
    if (current) current->didResignFirstResponder();
    view->didBecomeFirstResponder();
    if (view->isTextInput()) {
        _keyboardView->reset();
        Keyboard::show(*this);
        KeyboardAvoidance::reveal(*view);
    } else if (keyboardWasUp) {
        Keyboard::hide(*this);
    }
    return true;
}

void Window::dropFirstResponder() {
    auto current = _firstResponder.lock();
    _firstResponder.reset();
    if (!current) return;
    current->didResignFirstResponder();
    if (current->isTextInput()) Keyboard::hide(*this);
}

// The keyboard lies over the bottom of the window: its keys take the touches there, and what
// it covers takes none; only what the overlay layer shows above everything comes before it.
View::Ptr Window::hitTest(Point point) {
    if (!Keyboard::isShownOn(*this) || !Keyboard::frame().contains(point)) return View::hitTest(point);
    if (isHidden() || !pointInside(point)) return nullptr;
    if (auto hit = _overlay ? _overlay->hitTest(point - _overlay->frame().origin) : nullptr) return hit;
    return _keyboardView;
}

TouchDispatcher& Window::touchDispatcher() {
    if (!_touchDispatcher) _touchDispatcher = std::make_unique<TouchDispatcher>(*this);
    return *_touchDispatcher;
}

void Window::didAddSubview(View* subview) {
    // A subview added later would cover the overlay, so the overlay is moved back to the front
    // each time.
    if (_overlay && subview != _overlay.get()) bringSubviewToFront(_overlay.get());
}

}  // namespace kit
