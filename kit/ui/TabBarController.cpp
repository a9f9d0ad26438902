/*
 * Holds the child screens and the selected index, and shows the selected screen's view inside a
 * content view beneath the tab bar. setViewControllers moves children into and out of the parent
 * relation. setSelectedIndex and selectTabAsUser change the selection, and showSelected swaps
 * views, wrapping the swap in appearance transitions while the controller is on screen.
 * refreshTabBar copies each screen's item, or its navigation root's, into the TabBar and
 * reinstalls change handlers so item edits rebuild the bar. The bar itself is made lazily by
 * tabBar().
 */
#include "kit/ui/TabBarController.h"

#include <algorithm>

#include "kit/ui/NavigationController.h"
#include "kit/ui/Screen.h"

namespace kit {

std::shared_ptr<TabBar> TabBarController::tabBar() {
    if (!_tabBar) {
        Rect screen = Screen::main().bounds();
        // Made at the screen's bottom; loadView then moves it to the bottom of the container.
        _tabBar = make<TabBar>(Rect{0, screen.height() - TabBar::barHeight, screen.width(), TabBar::barHeight});
        // Weak, because the controller owns the bar, which owns this handler.
        std::weak_ptr<ViewController> weak = weak_from_this();
        _tabBar->setSelectionHandler([weak](int index) {
            if (auto self = std::static_pointer_cast<TabBarController>(weak.lock())) self->selectTabAsUser(index);
        });
        // Fills the new bar with items for screens set before it existed.
        refreshTabBar();
    }
    return _tabBar;
}

void TabBarController::loadView() {
    auto container = make<View>(Screen::main().bounds());
    container->setBackgroundColor(Color::whiteColor());
    // The content view covers the whole container, including the strip under the bar.
    _content = make<View>(container->bounds());
    _content->setAutoresizingMask(Autoresizing::FlexibleSize);
    container->addSubview(_content);
    auto bar = tabBar();
    bar->setFrame({0, container->height() - TabBar::barHeight, container->width(), TabBar::barHeight});
    container->addSubview(bar);
    setView(container);
    // With a null previous, showSelected adds the current screen's view to the content view.
    showSelected(nullptr);
}

void TabBarController::setViewControllers(std::vector<Ptr> screens, bool) {
    auto previous = selectedViewController();
    // Null entries are removed first so that every loop below can dereference screens.
    std::erase(screens, nullptr);
    for (auto& screen : _screens) {
        if (std::find(screens.begin(), screens.end(), screen) != screens.end()) continue;
        screen->willMoveToParentViewController(nullptr);
        // Only the screen that was shown while the controller had appeared gets an immediate,
        // non-animated disappearance before it leaves.
        if (screen == previous && (appearanceState() == AppearanceState::Appeared)) {
            screen->beginAppearanceTransition(false, false);
            screen->endAppearanceTransition();
        }
        if (auto screenView = screen->viewIfLoaded()) screenView->removeFromSuperview();
        screen->removeFromParentViewController();
    }
    for (auto& screen : screens) {
        // Screens that stay in the list are already children and are not added again.
        if (screen->parentViewController().get() == this) continue;
        addChildViewController(screen);
        screen->didMoveToParentViewController(this);
    }
    _screens = std::move(screens);
    // Keeps the index in range: index 3 with two screens left becomes 1; an empty list gives 0,
    // which selectedViewController treats as no selection.
    _selected = _screens.empty() ? 0 : std::clamp(_selected, 0, static_cast<int>(_screens.size()) - 1);
    refreshTabBar();
    // A previous screen that was removed already lost its view above, so null is passed and only
    // the new selection's view is added.
    bool stillShown = previous && std::find(_screens.begin(), _screens.end(), previous) != _screens.end();
    showSelected(stillShown ? previous : nullptr);
}

ViewController::Ptr TabBarController::selectedViewController() const {
    if (_selected < 0 || _selected >= static_cast<int>(_screens.size())) return nullptr;
    return _screens[static_cast<std::size_t>(_selected)];
}

void TabBarController::setSelectedViewController(const Ptr& screen) {
    auto it = std::find(_screens.begin(), _screens.end(), screen);
    if (it != _screens.end()) setSelectedIndex(static_cast<int>(it - _screens.begin()));
}

void TabBarController::setSelectedIndex(int index) {
    // Selecting the current index does nothing, so showSelected never swaps a view with itself
    // from here.
    if (index < 0 || index >= static_cast<int>(_screens.size()) || index == _selected) return;
    auto previous = selectedViewController();
    _selected = index;
    if (_tabBar) _tabBar->setSelectedIndex(index);
    showSelected(previous);
}

bool TabBarController::selectTabAsUser(int index) {
    if (index < 0 || index >= static_cast<int>(_screens.size())) return false;
    auto screen = _screens[static_cast<std::size_t>(index)];
    // A disabled item refuses the tap before the delegate is asked.
    if (!screen->tabBarItem().isEnabled()) return false;
    auto watcher = delegate();
    if (watcher && !watcher->shouldSelectViewController(*this, *screen)) return false;
    // Tapping the selected tab pops a navigation stack to its root instead of reselecting; the
    // delegate is still told afterwards.
    if (index == _selected) {
        if (auto navigation = std::dynamic_pointer_cast<NavigationController>(screen))
            navigation->popToRootViewController(true);
    } else {
        setSelectedIndex(index);
    }
    if (watcher) watcher->didSelectViewController(*this, *screen);
    return true;
}

void TabBarController::showSelected(const Ptr& previous) {
    auto current = selectedViewController();
    updateTabBarVisibility();
    // Before the view is loaded, or when the screen did not change, the only work is putting the
    // current view into the content view if it isn't there.
    if (!_content || current == previous) {
        if (_content && current && current->view()->superviewPointer() != _content.get()) {
            current->view()->setFrame(_content->bounds());
            current->view()->setAutoresizingMask(Autoresizing::FlexibleSize);
            _content->addSubview(current->view());
        }
        return;
    }
    // Appearance calls are sent only while the controller is on screen or appearing; otherwise the
    // views are swapped silently.
    bool visible = appearanceState() == AppearanceState::Appeared || appearanceState() == AppearanceState::Appearing;
    if (current) {
        auto currentView = current->view();
        currentView->setFrame(_content->bounds());
        currentView->setAutoresizingMask(Autoresizing::FlexibleSize);
        _content->addSubview(currentView);
    }
    if (visible) {
        if (previous) previous->beginAppearanceTransition(false, false);
        if (current) current->beginAppearanceTransition(true, false);
    }
    // Both transitions begin before the old view is removed and end after, so each one brackets
    // the swap; a previous view moved elsewhere is left alone.
    if (previous)
        if (auto previousView = previous->viewIfLoaded(); previousView && previousView->superviewPointer() == _content.get())
            previousView->removeFromSuperview();
    if (visible) {
        if (previous) previous->endAppearanceTransition();
        if (current) current->endAppearanceTransition();
    }
}

ViewController::Ptr TabBarController::itemOwner(const Ptr& screen) {
    auto& item = screen->tabBarItem();
    // Any title, image or badge makes the screen the owner of its item.
    if (!item.title().empty() || item.image() || !item.badgeValue().empty()) return screen;
    auto navigation = std::dynamic_pointer_cast<NavigationController>(screen);
    if (navigation && !navigation->viewControllers().empty()) return navigation->viewControllers().front();
    return screen;
}

void TabBarController::watchItems() {
    std::weak_ptr<ViewController> weak = weak_from_this();
    auto refresh = [weak] {
        if (auto self = std::static_pointer_cast<TabBarController>(weak.lock())) self->refreshTabBar();
    };
    for (auto& screen : _screens) {
        // setChangeHandler replaces any earlier handler, so reinstalling on every refresh is
        // harmless and covers newly added screens.
        screen->tabBarItem().setChangeHandler(refresh);
        if (auto navigation = std::dynamic_pointer_cast<NavigationController>(screen);
            navigation && !navigation->viewControllers().empty())
            navigation->viewControllers().front()->tabBarItem().setChangeHandler(refresh);
    }
}

void TabBarController::refreshTabBar() {
    // Runs before the null check, so items are watched even before the bar exists.
    watchItems();
    if (!_tabBar) return;
    std::vector<TabBarItem> items;
    for (auto& screen : _screens) items.push_back(itemOwner(screen)->tabBarItem());
    _tabBar->setItems(std::move(items));
    // The selection is set after setItems because setItems rebuilt every button.
    _tabBar->setSelectedIndex(_selected);
}

void TabBarController::updateTabBarVisibility() {
    if (!_tabBar) return;
    auto navigation = std::dynamic_pointer_cast<NavigationController>(selectedViewController());
    // Hidden only when the selected screen is a navigation stack reporting hidesBottomBarForTop;
    // any other screen shows the bar.
    _tabBar->setHidden(navigation && navigation->hidesBottomBarForTop());
}

StatusBarStyle TabBarController::preferredStatusBarStyle() const {
    auto selected = selectedViewController();
    return selected ? selected->preferredStatusBarStyle() : StatusBarStyle::Default;
}

std::vector<ViewController::Ptr> TabBarController::appearanceChildren() const {
    // Only the selected screen takes part in appearance forwarding.
    if (auto selected = selectedViewController()) return {selected};
    return {};
}

}  // namespace kit
