/*
 * Keeps a stack of screens as child view controllers and drives their views, the navigation bar's
 * items and an enclosing tab bar through one transition routine. Each stack change (push, the
 * pops, setViewControllers) first finishes any pending animated transition, then edits _stack and
 * _hidesBottomBar together and calls transition. That routine puts the new top's view in the
 * content view, refreshes the bar and tab bar, and begins appearance callbacks. The closing half
 * removes old views, detaches leaving children, ends appearance and tells arriving children and
 * the delegate. It runs at once, or after transitionDuration when animated and visible. The bar is
 * made lazily and may exist before the view loads.
 */
#include "kit/ui/NavigationController.h"

#include <algorithm>

#include "kit/foundation/Log.h"
#include "kit/ui/Device.h"
#include "kit/ui/Screen.h"
#include "kit/ui/TabBarController.h"

namespace kit {

// Moving the root out of _pendingRoot leaves it null, so a second call adds nothing.
void NavigationController::didCreate() {
    if (auto root = std::move(_pendingRoot)) setViewControllers({root});
}

// Compares raw pointers, so a screen is found by identity only.
bool NavigationController::contains(const ViewController* screen) const {
    return std::any_of(_stack.begin(), _stack.end(), [screen](const Ptr& entry) { return entry.get() == screen; });
}

ViewController::Ptr NavigationController::visibleViewController() const {
    // A presented screen wins over the stack's top; with neither, the result is null.
    if (auto presented = presentedViewController()) return presented;
    return topViewController();
}

// Views --------------------------------------------------------------------------------------

std::shared_ptr<NavigationBar> NavigationController::navigationBar() {
    // The bar sits just below the status bar and extends its background up over it. The back
    // action holds only a weak reference, so the bar the controller owns does not keep it alive.
    // The hidden flag is applied because setNavigationBarHidden may have run before the bar
    // existed.
    if (!_bar) {
        double width = isViewLoaded() ? viewIfLoaded()->width() : Screen::main().width();
        _bar = make<NavigationBar>(Rect{0, Device::statusBarHeight, width, NavigationBar::contentHeight});
        _bar->setBackgroundTopExtension(Device::statusBarHeight);
        std::weak_ptr<ViewController> weak = weak_from_this();
        _bar->setBackAction([weak] {
            if (auto self = std::static_pointer_cast<NavigationController>(weak.lock())) self->popViewController(true);
        });
        _bar->setHidden(_barHidden);
        // Fills the new bar with the items of screens already on the stack.
        refreshBar();
    }
    return _bar;
}

std::shared_ptr<View> NavigationController::contentView() {
    // view() loads the view when needed, and loadView is what creates _content.
    view();
    return _content;
}

void NavigationController::loadView() {
    auto container = make<View>(Screen::main().bounds());
    container->setBackgroundColor(Color::whiteColor());
    // The content view is added before the bar, so the bar lies in front of the top screen's view,
    // and subviews added later lie above both.
    _content = make<View>(container->bounds());
    _content->setAutoresizingMask(Autoresizing::FlexibleSize);
    container->addSubview(_content);
    auto bar = navigationBar();
    // Resets the bar's frame to the container's width, since the bar may have been made earlier at
    // another width.
    bar->setFrame({0, Device::statusBarHeight, container->width(), NavigationBar::contentHeight});
    container->addSubview(bar);
    setView(container);
    // Shows a stack set before the view loaded; it does nothing on an empty stack.
    installTopView();
}

void NavigationController::installTopView() {
    auto top = topViewController();
    if (!top || !_content) return;
    auto topView = top->view();
    topView->setFrame(_content->bounds());
    topView->setAutoresizingMask(Autoresizing::FlexibleSize);
    _content->addSubview(topView);
    top->setTopLayoutInset(barCoverage());
}

double NavigationController::barCoverage() const {
    // Only a visible, translucent bar overlaps the content. Its bottom edge is the cover: with a
    // 20-point status bar, 20 + 44 = 64.
    if (_barHidden || !_bar || !_bar->isTranslucent()) return 0;
    return _bar->frame().maxY();
}

// The animated flag is ignored; the change is immediate.
void NavigationController::setNavigationBarHidden(bool hidden, bool) {
    _barHidden = hidden;
    if (_bar) _bar->setHidden(hidden);
    if (auto top = topViewController(); top && _content) top->setTopLayoutInset(barCoverage());
}

void NavigationController::refreshBar() {
    if (!_bar) return;
    std::vector<NavigationItem::Ptr> items;
    // The bar gets one item per screen, in stack order, so its depth matches the stack's and it
    // shows a back button once there are two.
    for (auto& screen : _stack) items.push_back(screen->navigationItem());
    _bar->setItems(std::move(items));
}

void NavigationController::updateTabBar() {
    // Lets an enclosing tab bar controller update its bar's visibility after the top changed.
    if (auto tabs = tabBarController()) tabs->updateTabBarVisibility();
}

StatusBarStyle NavigationController::preferredStatusBarStyle() const {
    auto top = topViewController();
    return top ? top->preferredStatusBarStyle() : StatusBarStyle::Default;
}

std::vector<ViewController::Ptr> NavigationController::appearanceChildren() const {
    // Only the top screen is forwarded appearance events.
    if (auto top = topViewController()) return {top};
    return {};
}

// The stack ----------------------------------------------------------------------------------

void NavigationController::pushViewController(const Ptr& screen, bool animated) {
    // Rejects null, a screen already on this stack, or one already in a container or presented; it
    // logs and changes nothing.
    if (!screen || contains(screen.get()) || screen->parentViewController() || screen->presentingViewController()) {
        Log::print("NavigationController: ", screen ? screen->typeName() : "nothing", " cannot be pushed");
        return;
    }
    // Lets a running transition's cleanup run against the stack it was built for before that stack
    // changes.
    finishPendingTransition();
    auto from = topViewController();
    // The root never hides the tab bar. For example, with A at the root, pushing B while A's flag
    // is set gives true, and pushing C over B also gives true because the top already hides it.
    bool hideBottomBar = from && (hidesBottomBarForTop() || from->hidesBottomBarWhenPushed() ||
                                  screen->hidesBottomBarWhenPushed());
    _stack.push_back(screen);
    _hidesBottomBar.push_back(hideBottomBar);
    addChildViewController(screen);
    // The first push has no from, so it is never animated. Listing the screen as arriving makes
    // the finish step call didMoveToParentViewController.
    transition(from, screen, animated && from, {}, {screen});
}

ViewController::Ptr NavigationController::popViewController(bool animated) {
    // At the root, or on an empty stack, nothing changes and null is returned.
    if (_stack.size() < 2) return nullptr;
    std::vector<Ptr> popped;
    popToIndex(_stack.size() - 2, animated, popped);
    return popped.empty() ? nullptr : popped.front();
}

std::vector<ViewController::Ptr> NavigationController::popToRootViewController(bool animated) {
    std::vector<Ptr> popped;
    if (_stack.size() >= 2) popToIndex(0, animated, popped);
    return popped;
}

std::vector<ViewController::Ptr> NavigationController::popToViewController(const Ptr& screen, bool animated) {
    std::vector<Ptr> popped;
    auto it = std::find(_stack.begin(), _stack.end(), screen);
    if (it == _stack.end()) {
        Log::print("NavigationController: ", screen ? screen->typeName() : "nothing", " is not on the stack");
        return popped;
    }
    auto index = static_cast<std::size_t>(it - _stack.begin());
    // When the screen is already the top, nothing is popped.
    if (index + 1 < _stack.size()) popToIndex(index, animated, popped);
    return popped;
}

std::vector<ViewController::Ptr> NavigationController::popViewControllerAndAbove(const ViewController& screen,
                                                                                bool animated) {
    std::vector<Ptr> popped;
    auto it = std::find_if(_stack.begin(), _stack.end(), [&](const Ptr& entry) { return entry.get() == &screen; });
    // Returns empty both when the screen is not on the stack and when it is the root, since no
    // screen lies below it.
    if (it == _stack.begin() || it == _stack.end()) return popped;
    // Targets the screen below, so the given screen and all above it are popped.
    popToIndex(static_cast<std::size_t>(it - _stack.begin()) - 1, animated, popped);
    return popped;
}

// Requires index < _stack.size(). popped receives the entries above index, bottom to top.
// _hidesBottomBar is cut to the same length so the remaining flags still line up.
// willMoveToParentViewController(nullptr) runs now, and removeFromParentViewController runs in the
// finish step.
void NavigationController::popToIndex(std::size_t index, bool animated, std::vector<Ptr>& popped) {
    finishPendingTransition();
    auto from = topViewController();
    auto to = _stack[index];
    popped.assign(_stack.begin() + static_cast<std::ptrdiff_t>(index) + 1, _stack.end());
    _stack.resize(index + 1);
    _hidesBottomBar.resize(index + 1);
    for (auto& screen : popped) screen->willMoveToParentViewController(nullptr);
    transition(from, to, animated, popped, {});
}

void NavigationController::setViewControllers(std::vector<Ptr> screens, bool animated) {
    finishPendingTransition();
    // Drops nulls and duplicates, keeping each screen's first position.
    std::vector<Ptr> unique;
    for (auto& screen : screens)
        if (screen && std::find(unique.begin(), unique.end(), screen) == unique.end()) unique.push_back(screen);
    auto from = topViewController();
    std::vector<Ptr> leaving, arriving;
    for (auto& screen : _stack)
        if (std::find(unique.begin(), unique.end(), screen) == unique.end()) leaving.push_back(screen);
    // Checked against the old stack, before _stack is replaced. Screens in both lists stay
    // children and get no add or remove calls.
    for (auto& screen : unique)
        if (!contains(screen.get())) arriving.push_back(screen);
    for (auto& screen : leaving) screen->willMoveToParentViewController(nullptr);
    _stack = std::move(unique);
    for (auto& screen : arriving) addChildViewController(screen);
    // Flags are rebuilt from the new order, since the push history of the new stack is not known.
    recomputeBottomBarFlags();
    transition(from, topViewController(), animated && from, std::move(leaving), std::move(arriving));
}

void NavigationController::recomputeBottomBarFlags() {
    // The root is false, and each entry is true if the one below is true or either of the two
    // screens has the flag. For example, flags (A false, B true, C false) give false, true, true.
    _hidesBottomBar.assign(_stack.size(), false);
    for (std::size_t i = 1; i < _stack.size(); ++i)
        _hidesBottomBar[i] = _hidesBottomBar[i - 1] || _stack[i]->hidesBottomBarWhenPushed() ||
                             _stack[i - 1]->hidesBottomBarWhenPushed();
}

// Transitions --------------------------------------------------------------------------------

void NavigationController::transition(const Ptr& from, const Ptr& to, bool animated, std::vector<Ptr> leaving,
                                      std::vector<Ptr> arriving) {
    // Appearance callbacks and animation happen only while this controller is appearing or has
    // appeared.
    bool visible = appearanceState() == AppearanceState::Appeared || appearanceState() == AppearanceState::Appearing;
    bool changesTop = from != to;
    bool popping = from && std::find(leaving.begin(), leaving.end(), from) != leaving.end();
    // On a pop the incoming view goes below the outgoing one, so the outgoing view stays in front
    // until the finish step removes it; otherwise it goes on top.
    if (_content && to && changesTop) {
        auto toView = to->view();
        toView->setFrame(_content->bounds());
        toView->setAutoresizingMask(Autoresizing::FlexibleSize);
        auto fromView = from ? from->viewIfLoaded() : nullptr;
        if (popping && fromView && fromView->superviewPointer() == _content.get())
            _content->insertSubviewBelow(toView, fromView.get());
        else
            _content->addSubview(toView);
        to->setTopLayoutInset(barCoverage());
    }
    // The bar and tab bar switch at once, not at the end of the animation.
    refreshBar();
    updateTabBar();
    auto watcher = delegate();
    // willShow is sent even when the top did not change, as when setViewControllers keeps the same
    // top.
    if (watcher && to) watcher->willShowViewController(*this, *to, animated);
    if (visible && changesTop) {
        if (from) from->beginAppearanceTransition(false, animated);
        if (to) to->beginAppearanceTransition(true, animated);
    }
    std::weak_ptr<ViewController> weak = weak_from_this();
    // Captures the controller weakly; if it is gone before a delayed finish, nothing runs.
    auto finish = [weak, from, to, animated, visible, changesTop, leaving = std::move(leaving),
                   arriving = std::move(arriving)] {
        auto self = std::static_pointer_cast<NavigationController>(weak.lock());
        if (!self) return;
        // Removes a view only while it is still in the content view, so a view moved elsewhere
        // stays put. Removing the old top twice, as from and as a leaving screen, is therefore
        // harmless.
        auto removeView = [&self](const Ptr& screen) {
            auto screenView = screen ? screen->viewIfLoaded() : nullptr;
            if (screenView && self->_content && screenView->superviewPointer() == self->_content.get())
                screenView->removeFromSuperview();
        };
        if (changesTop) removeView(from);
        for (auto& screen : leaving) {
            removeView(screen);
            screen->removeFromParentViewController();
        }
        if (visible && changesTop) {
            if (from) from->endAppearanceTransition();
            if (to) to->endAppearanceTransition();
        }
        for (auto& screen : arriving) screen->didMoveToParentViewController(self.get());
        if (auto watcher = self->delegate(); watcher && to) watcher->didShowViewController(*self, *to, animated);
    };
    // Unanimated, or not visible, or no new top: the finish step runs synchronously before
    // transition returns.
    if (animated && visible && changesTop) {
        _pendingFinish = finish;
        _transitionTimer = RunLoop::main().after(transitionDuration, [weak] {
            if (auto self = std::static_pointer_cast<NavigationController>(weak.lock())) self->finishPendingTransition();
        });
    } else {
        finish();
    }
}

void NavigationController::finishPendingTransition() {
    if (!_pendingFinish) return;
    // Clears the pending step before running it, so a re-entrant call, such as a delegate pushing
    // from didShow, does not run it twice. Invalidating the timer stops it from firing later.
    auto finish = std::move(_pendingFinish);
    _pendingFinish = nullptr;
    _transitionTimer.invalidate();
    finish();
}

}  // namespace kit
