/*
 * Carries out whole actions of a person on a window: going back, picking a tab, shaking, scrolling
 * under a point and dragging slowly. Going back and picking a tab first try what a finger would
 * do, tapping the visible bar button or tab button through Touch. They call the controller
 * directly when no such button can be tapped. The drag feeds the window's touch dispatcher in
 * steps while advancing the main run loop, so the touch sees time pass between moves.
 */
#include "kit/render/ScreenActions.h"

#include <algorithm>
#include <cmath>

#include "kit/foundation/RunLoop.h"
#include "kit/ui/Button.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/TabBarController.h"
#include "kit/ui/Touch.h"
#include "kit/ui/TouchDispatcher.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/Window.h"

namespace kit {
namespace {

// A drag lasts 0.3 seconds in ten moves of 0.03 seconds each, then holds for 0.1 seconds at the
// end.
constexpr double kDragSeconds = 0.3;
constexpr int kDragSteps = 10;
constexpr double kHoldSeconds = 0.1;

// Taps only a view that exists and is visible in its tree; false when the tap is not taken.
bool tapIfShown(const std::shared_ptr<View>& view) {
    return view && view->isVisibleInTree() && Touch::tap(*view);
}

// Back through the navigation bar, as a person presses it.
bool backThroughBar(NavigationController& navigation) {
    if (navigation.isNavigationBarHidden()) return false;
    auto bar = navigation.navigationBar();
    if (!bar || !bar->isVisibleInTree()) return false;
    // The back button is tried first, then the top item's left bar button, tapped when it shows.
    if (bar->showsBackButton() && tapIfShown(bar->backButton())) return true;
    auto item = bar->topItem();
    auto left = item ? item->leftBarButtonItem() : nullptr;
    if (!left || !left->isEnabled()) return false;
    if (tapIfShown(left->view())) return true;
    // When the left button's view cannot be tapped, its action still runs, and that counts as
    // going back.
    left->performAction();
    return true;
}

}  // namespace

std::shared_ptr<ViewController> ScreenActions::visibleScreen(const Window& window) {
    auto root = window.rootViewController();
    return root ? root->visibleScreen() : nullptr;
}

bool ScreenActions::goBack(Window& window) {
    auto screen = visibleScreen(window);
    if (!screen) return false;
    // The visible screen may be a navigation controller itself or sit inside one.
    auto navigation = std::dynamic_pointer_cast<NavigationController>(screen);
    if (!navigation) navigation = screen->navigationController();
    // With more than one screen on the stack, a plain pop follows when the bar cannot be used.
    if (navigation && navigation->viewControllers().size() > 1) {
        if (backThroughBar(*navigation)) return true;
        return navigation->popViewController(true) != nullptr;
    }
    // With a single screen the bar's left button may still act; failing that, a presented screen
    // is dismissed.
    if (navigation && backThroughBar(*navigation)) return true;
    if (screen->presentingViewController()) {
        screen->dismissViewController(true);
        return true;
    }
    return false;
}

std::shared_ptr<TabBarController> ScreenActions::tabBarController(const Window& window) {
    auto screen = visibleScreen(window);
    if (!screen) return nullptr;
    if (auto tabs = std::dynamic_pointer_cast<TabBarController>(screen)) return tabs;
    return screen->tabBarController();
}

bool ScreenActions::selectTab(Window& window, int index, std::string* error) {
    auto tabs = tabBarController(window);
    if (!tabs) {
        if (error) *error = "no tab bar shows";
        return false;
    }
    int count = static_cast<int>(tabs->viewControllers().size());
    if (index < 0 || index >= count) {
        if (error) *error = "there are " + std::to_string(count) + " tabs";
        return false;
    }
    auto bar = tabs->tabBar();
    const auto& buttons = bar->itemButtons();
    // The tab button is tapped only when the bar shows and has a button at the index; otherwise
    // the tab is selected as if by the user.
    if (bar->isVisibleInTree() && index < static_cast<int>(buttons.size()) && Touch::tap(*buttons[index])) return true;
    tabs->selectTabAsUser(index);
    return true;
}

void ScreenActions::shake(Window& window) {
    // With a first responder the shake goes through Touch; otherwise motionEnded goes straight to
    // the visible screen, or to the window when there is none.
    if (window.firstResponderPointer()) {
        Touch::shake(window);
    } else if (auto screen = visibleScreen(window)) {
        screen->motionEnded();
    } else {
        window.motionEnded();
    }
}

std::shared_ptr<ScrollView> ScreenActions::scrollViewAt(Window& window, Point point, bool vertical) {
    window.layoutIfNeeded();
    // The walk goes from the hit view up through its superviews, so the innermost scroll view that
    // can move along the axis wins.
    for (View* view = window.hitTest(point).get(); view; view = view->superviewPointer()) {
        auto scroll = dynamic_cast<ScrollView*>(view);
        if (!scroll || !scroll->isScrollEnabled()) continue;
        if (vertical ? scroll->canScrollVertically() : scroll->canScrollHorizontally()) {
            return std::static_pointer_cast<ScrollView>(scroll->shared_from_this());
        }
    }
    return nullptr;
}

bool ScreenActions::scrollAt(Window& window, Point point, Point delta) {
    // The larger component picks the axis, and a tie counts as vertical: (5, 5) looks for a
    // vertical scroll view.
    bool vertical = std::abs(delta.y) >= std::abs(delta.x);
    auto scroll = scrollViewAt(window, point, vertical);
    if (!scroll) return false;
    Point offset = scroll->contentOffset();
    Point target = scroll->clampedOffset({offset.x + delta.x, offset.y + delta.y});
    // False when clamping leaves the offset unchanged, as at the end of the content.
    if (target == offset) return false;
    scroll->setContentOffset(target);
    return true;
}

bool ScreenActions::dragSlowly(Window& window, Point from, Point to) {
    auto& dispatcher = window.touchDispatcher();
    // When no view takes the first touch, nothing moves.
    if (!dispatcher.touchBegan(from)) return false;
    for (int i = 1; i <= kDragSteps; ++i) {
        RunLoop::main().advance(kDragSeconds / kDragSteps);
        // Step i puts the finger i tenths of the way: step 3 of a drag from (0, 0) to (0, 100) is
        // at (0, 30).
        double part = double(i) / kDragSteps;
        dispatcher.touchMoved({from.x + (to.x - from.x) * part, from.y + (to.y - from.y) * part});
    }
    RunLoop::main().advance(kHoldSeconds);
    dispatcher.touchMoved(to);  // the finger rests: no speed left to carry the content on
    dispatcher.touchEnded(to);
    return true;
}

}  // namespace kit
