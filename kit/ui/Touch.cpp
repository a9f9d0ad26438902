/*
 * Drives a view tree the way touches and the keyboard would. Taps, drags, swipes and long presses
 * are sent as began, moved and ended events to a TouchDispatcher: the window's own, or one kept
 * for the latest bare root. Views are located by their visible center in root coordinates or by
 * the text they show, searched front to back. Keyboard helpers send each step to the window's
 * first responder, and only when it is a text input. Timed gestures advance the main run loop
 * between events.
 */
#include "kit/ui/Touch.h"

#include "kit/foundation/RunLoop.h"
#include "kit/ui/KeyboardView.h"
#include "kit/ui/TouchDispatcher.h"
#include "kit/ui/View.h"
#include "kit/ui/Window.h"

namespace kit {

namespace {

// Whether the view that took a touch stands for the intended one: the same view, one inside it,
// or one it lies in (a label's button, a cell).
bool reached(const std::shared_ptr<View>& touched, const View& intended) {
    // The touched view counts when it lies inside the intended view or the intended view lies
    // inside it. Nothing touched never counts.
    return touched && (touched->isDescendantOf(&intended) || intended.isDescendantOf(touched.get()));
}

bool matches(const View& view, const std::string& text, Touch::Match match) {
    auto test = [&](const std::string& shown) {
        // A view that shows nothing never matches, even an empty search text. With Contains, an
        // empty search text matches every view that shows something.
        if (shown.empty()) return false;
        return match == Touch::Match::Exact ? shown == text : shown.find(text) != std::string::npos;
    };
    return test(view.displayedText()) || test(view.accessibilityLabel());
}

// Front to back: a view's subviews (last added first, each with its own subviews) lie in front of it.
template <class Visit>
bool frontToBack(View& view, const Visit& visit) {
    // A hidden or almost fully transparent view is skipped along with everything inside it.
    if (view.isHidden() || view.alpha() < 0.01) return false;
    const auto& subviews = view.subviews();
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
        // The first visit that returns true stops the whole walk. A parent is visited only after
        // all its subviews.
        if (frontToBack(**it, visit)) return true;
    }
    return visit(view);
}

std::vector<std::string> utf8Characters(const std::string& text) {
    std::vector<std::string> characters;
    for (std::size_t i = 0; i < text.size();) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        // The length comes from the UTF-8 lead byte: below 0x80 is 1 byte, and the 110, 1110 and
        // 11110 bit patterns give 2, 3 and 4 bytes. Any other byte stands alone as 1. For example,
        // "é" is 0xC3 0xA9, and 0xC3 >> 5 is 6, so it takes 2 bytes.
        std::size_t length = lead < 0x80 ? 1 : lead >> 5 == 0x6 ? 2 : lead >> 4 == 0xE ? 3 : lead >> 3 == 0x1E ? 4 : 1;
        // A sequence cut short at the end of the text is kept as the bytes that remain.
        length = std::min(length, text.size() - i);
        characters.push_back(text.substr(i, length));
        i += length;
    }
    return characters;
}

Responder* textInputOf(View& window) {
    auto asWindow = dynamic_cast<Window*>(&window);
    // Only a Window root has a first responder, so a bare tree never has a text input.
    View* responder = asWindow ? asWindow->firstResponderPointer() : nullptr;
    return responder && responder->isTextInput() ? responder : nullptr;
}

}  // namespace

TouchDispatcher& Touch::dispatcherFor(View& root) {
    if (auto window = dynamic_cast<Window*>(&root)) return window->touchDispatcher();
    // A bare tree (no window): one dispatcher for the latest such root, so multi-taps count.
    static std::weak_ptr<View> lastRoot;
    static const View* lastRootAddress = nullptr;
    static std::unique_ptr<TouchDispatcher> dispatcher;
    // The dispatcher is rebuilt when the root changes. The expired check catches a new root that
    // reuses a destroyed root's address.
    if (!dispatcher || lastRootAddress != &root || lastRoot.expired()) {
        dispatcher = std::make_unique<TouchDispatcher>(root);
        lastRoot = root.weak_from_this();
        lastRootAddress = &root;
    }
    return *dispatcher;
}

bool Touch::visibleCenter(const View& view, Point& center) {
    if (!view.isVisibleInTree()) return false;
    Rect visible = view.visibleRectInRoot();
    if (visible.isEmpty()) return false;
    center = visible.center();
    return true;
}

std::shared_ptr<View> Touch::tap(View& root, Point point, int taps) {
    auto& dispatcher = dispatcherFor(root);
    std::shared_ptr<View> touched;
    for (int i = 0; i < taps; ++i) {
        // Each tap is a began and an ended at the same point. The result is the view the last tap
        // went to.
        touched = dispatcher.touchBegan(point);
        dispatcher.touchEnded(point);
    }
    return touched;
}

bool Touch::tap(View& view, int taps) {
    Point center;
    if (!visibleCenter(view, center)) return false;
    return reached(tap(*view.rootView(), center, taps), view);
}

bool Touch::reachable(View& view) {
    Point center;
    if (!visibleCenter(view, center)) return false;
    View& root = *view.rootView();
    // Layout is brought up to date so the hit test sees current frames. No touch is sent.
    root.layoutIfNeeded();
    return reached(root.hitTest(center), view);
}

std::shared_ptr<View> Touch::findText(View& root, const std::string& text, Match match) {
    root.layoutIfNeeded();
    std::shared_ptr<View> found;
    frontToBack(root, [&](View& view) {
        if (!matches(view, text, match) || view.visibleRectInRoot().isEmpty()) return false;
        // The match is returned as a shared pointer taken from the view itself, and the walk stops
        // there.
        found = view.weak_from_this().lock();
        return true;
    });
    return found;
}

bool Touch::tapText(View& root, const std::string& text, Match match) {
    auto view = findText(root, text, match);
    return view && tap(*view);
}

bool Touch::showsText(View& root, const std::string& text, Match match) {
    return findText(root, text, match) != nullptr;
}

std::vector<std::string> Touch::visibleTexts(View& root) {
    root.layoutIfNeeded();
    std::vector<std::string> texts;
    frontToBack(root, [&](View& view) {
        std::string shown = view.displayedText();
        if (!shown.empty() && !view.visibleRectInRoot().isEmpty()) texts.push_back(shown);
        // Returning false keeps the walk going, so every visible text is gathered.
        return false;
    });
    return texts;
}

bool Touch::type(View& window, const std::string& text) {
    Responder* input = textInputOf(window);
    if (!input) return false;
    for (const auto& character : utf8Characters(text)) {
        // The first responder is looked up again before each character, and typing stops as soon
        // as no text input has focus.
        input = textInputOf(window);  // typing may move the focus (a return, a full field)
        if (!input) return false;
        input->insertText(character);
    }
    return true;
}

bool Touch::deleteBackward(View& window, int count) {
    // A count of 0 or less sends nothing and returns true.
    for (int i = 0; i < count; ++i) {
        Responder* input = textInputOf(window);
        if (!input) return false;
        input->deleteBackward();
    }
    return true;
}

bool Touch::pressReturn(View& window) {
    Responder* input = textInputOf(window);
    if (!input) return false;
    input->pressReturnKey();
    return true;
}

bool Touch::tapKey(View& window, const std::string& label) {
    auto host = dynamic_cast<Window*>(&window);
    KeyboardView::Key key;
    if (!host || !host->keyboardView()->keyLabelled(label, key)) return false;
    // The key's frame center is tapped as a window point. Success means the touch went to the
    // keyboard view itself.
    return tap(window, key.frame.center()) == host->keyboardView();
}

std::shared_ptr<View> Touch::drag(View& root, Point from, Point to, double duration, int steps) {
    auto& dispatcher = dispatcherFor(root);
    auto touched = dispatcher.touchBegan(from);
    // When nothing is under the start point, no moves or end are sent.
    if (!touched) return nullptr;
    // For example, 0.2 s in 8 steps advances 0.025 s before each move. The last move, at part 1,
    // lands exactly on the end point.
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i) {
        RunLoop::main().advance(duration / steps);
        double part = double(i) / steps;
        dispatcher.touchMoved({from.x + (to.x - from.x) * part, from.y + (to.y - from.y) * part});
    }
    dispatcher.touchEnded(to);
    return touched;
}

bool Touch::swipe(View& view, SwipeDirection direction, double distance) {
    Point start;
    if (!visibleCenter(view, start)) return false;
    Point step{};
    switch (direction) {
    case SwipeDirection::Right: step = {distance, 0}; break;
    case SwipeDirection::Left: step = {-distance, 0}; break;
    // Up moves toward smaller y.
    case SwipeDirection::Up: step = {0, -distance}; break;
    case SwipeDirection::Down: step = {0, distance}; break;
    }
    // A short swipe: 0.1 s in 5 steps.
    return reached(drag(*view.rootView(), start, start + step, 0.1, 5), view);
}

bool Touch::longPress(View& view, double seconds) {
    Point center;
    if (!visibleCenter(view, center)) return false;
    auto& dispatcher = dispatcherFor(*view.rootView());
    auto touched = dispatcher.touchBegan(center);
    if (!touched) return false;
    // The finger stays down for the given time while the main run loop advances, then lifts at the
    // same point.
    RunLoop::main().advance(seconds);
    dispatcher.touchEnded(center);
    return reached(touched, view);
}

void Touch::shake(View& root) {
    auto window = dynamic_cast<Window*>(&root);
    View* responder = window ? window->firstResponderPointer() : nullptr;
    (responder ? responder : &root)->motionEnded();
}

}  // namespace kit
