#pragma once
// kit::NavigationController: a stack of screens with a navigation bar. Its view holds, from back
// to front, the content view (the top screen's view, full size, under the bar), the bar
// (20 points from the top, 44 high, its background reaching up under the status bar) and whatever
// pop-ups the screens add to it later. A screen's scroll view gets the bar's cover as its top
// inset (ViewController::automaticallyAdjustsScrollViewInsets).
//
// The tab bar of an enclosing tab bar controller hides under a screen pushed while the pusher's
// hidesBottomBarWhenPushed flag was set (or the pushed screen's own); it stays hidden for the
// screens pushed above it and shows again when the stack is popped below that screen.

#include <memory>
#include <vector>

#include "kit/ui/NavigationBar.h"
#include "kit/ui/NavigationControllerDelegate.h"
#include "kit/ui/ViewController.h"

namespace kit {

class NavigationController : public ViewController {
public:
    NavigationController() = default;
    explicit NavigationController(Ptr root) : _pendingRoot(std::move(root)) {}
    void didCreate() override;
    std::string typeName() const override { return "NavigationController"; }

    const std::vector<Ptr>& viewControllers() const { return _stack; }
    void setViewControllers(std::vector<Ptr> screens, bool animated = false);
    Ptr topViewController() const { return _stack.empty() ? nullptr : _stack.back(); }
    // The top screen, or what it (or the stack) presents.
    Ptr visibleViewController() const;

    // A screen already in a container, or already on this stack, is not pushed.
    void pushViewController(const Ptr& screen, bool animated);
    Ptr popViewController(bool animated);  // null at the root
    std::vector<Ptr> popToRootViewController(bool animated);
    std::vector<Ptr> popToViewController(const Ptr& screen, bool animated);  // empty when not on the stack
    // Takes the screen off the stack with those above it; nothing when it is no longer on the stack
    // (a late reply of a screen the user already left, during or after its own pop).
    std::vector<Ptr> popViewControllerAndAbove(const ViewController& screen, bool animated);

    bool isNavigationBarHidden() const { return _barHidden; }
    void setNavigationBarHidden(bool hidden, bool animated = false);
    std::shared_ptr<NavigationBar> navigationBar();
    // Holds the top screen's view; it lies below the bar and the pop-ups.
    std::shared_ptr<View> contentView();
    // How much of the top of the screens a visible translucent bar covers, status bar included.
    double barCoverage() const;
    // Whether the tab bar hides under the top screen.
    bool hidesBottomBarForTop() const { return !_hidesBottomBar.empty() && _hidesBottomBar.back(); }

    std::shared_ptr<NavigationControllerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<NavigationControllerDelegate>& delegate) { _delegate = delegate; }

    void loadView() override;
    Ptr frontChildViewController() const override { return topViewController(); }
    StatusBarStyle preferredStatusBarStyle() const override;

protected:
    std::vector<Ptr> appearanceChildren() const override;

private:
    void popToIndex(std::size_t index, bool animated, std::vector<Ptr>& popped);
    void transition(const Ptr& from, const Ptr& to, bool animated, std::vector<Ptr> leaving, std::vector<Ptr> arriving);
    void finishPendingTransition();
    void refreshBar();
    void updateTabBar();
    void recomputeBottomBarFlags();
    void installTopView();
    bool contains(const ViewController* screen) const;

    Ptr _pendingRoot;
    std::vector<Ptr> _stack;
    std::vector<bool> _hidesBottomBar;  // per stack entry
    std::weak_ptr<NavigationControllerDelegate> _delegate;
    std::shared_ptr<NavigationBar> _bar;
    std::shared_ptr<View> _content;
    bool _barHidden = false;
    std::function<void()> _pendingFinish;
    Timer _transitionTimer;
};

}  // namespace kit
