/*
 * Finds the frontmost visible navigation bar or tab bar in a window and taps its controls through
 * Touch::tap, and delivers a shake to the first responder, else the visible screen, else the
 * window.
 */
#include "kit/ui/ScreenTouch.h"

#include <functional>

#include "kit/ui/Button.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/TabBar.h"
#include "kit/ui/Touch.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/Window.h"

namespace kit {

namespace {
// The frontmost visible view of type T, searching front to back.
template <class T>
std::shared_ptr<T> frontmost(View& view) {
    auto& subviews = view.subviews();
    // Later subviews are drawn in front, so the walk goes from the back of the list.
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
        // A hidden or nearly transparent subview is skipped with its whole subtree.
        if ((*it)->isHidden() || (*it)->alpha() < 0.01) continue;
        if (auto found = frontmost<T>(**it)) return found;
    }
    // Descendants are searched before the view itself, so a bar nested in front wins. The view
    // counts only if it is visible in the tree and some part of it is on screen.
    if (auto self = std::dynamic_pointer_cast<T>(view.shared_from_this()))
        if (self->isVisibleInTree() && !self->visibleRectInRoot().isEmpty()) return self;
    return nullptr;
}
}  // namespace

bool ScreenTouch::pressBack(Window& window) {
    auto bar = frontmost<NavigationBar>(window);
    if (!bar) return false;
    // The back button takes precedence; the top item's left item is the fallback.
    if (auto back = bar->backButton()) return Touch::tap(*back);
    auto top = bar->topItem();
    auto left = top ? top->leftBarButtonItem() : nullptr;
    auto leftView = left ? left->view() : nullptr;
    return leftView && Touch::tap(*leftView);
}

bool ScreenTouch::switchTab(Window& window, int index) {
    auto bar = frontmost<TabBar>(window);
    // An index outside the item buttons returns false instead of tapping.
    if (!bar || index < 0 || index >= static_cast<int>(bar->itemButtons().size())) return false;
    return Touch::tap(*bar->itemButtons()[static_cast<std::size_t>(index)]);
}

void ScreenTouch::shake(Window& window) {
    // Only the first of the three receivers is told.
    if (auto responder = window.firstResponderPointer()) return responder->motionEnded();
    if (auto root = window.rootViewController()) return root->visibleScreen()->motionEnded();
    window.motionEnded();
}

}  // namespace kit
