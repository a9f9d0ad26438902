#pragma once
// kit::TabBarController: screens side by side behind a tab bar. The selected screen's view fills
// the controller's view; the tab bar lies over its bottom 49 points. The bar hides while the
// selected tab is a navigation stack whose top screen was pushed with the bottom bar hidden (see
// NavigationController).

#include <memory>
#include <vector>

#include "kit/ui/TabBar.h"
#include "kit/ui/TabBarControllerDelegate.h"
#include "kit/ui/ViewController.h"

namespace kit {

class TabBarController : public ViewController {
public:
    TabBarController() = default;
    std::string typeName() const override { return "TabBarController"; }

    const std::vector<Ptr>& viewControllers() const { return _screens; }
    void setViewControllers(std::vector<Ptr> screens, bool animated = false);
    int selectedIndex() const { return _selected; }
    // Selects in code: the delegate is not asked. An index out of range is ignored.
    void setSelectedIndex(int index);
    Ptr selectedViewController() const;
    void setSelectedViewController(const Ptr& screen);
    // What a tap on a tab does: the delegate may refuse; a tap on the selected tab of a
    // navigation stack pops it to its root. Returns whether the tab is selected afterwards.
    bool selectTabAsUser(int index);

    std::shared_ptr<TabBar> tabBar();
    std::shared_ptr<TabBarControllerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<TabBarControllerDelegate>& delegate) { _delegate = delegate; }

    // The tab bar shows the screens' tab bar items again (after an item changed).
    void refreshTabBar();
    // Hides or shows the tab bar for the selected screen.
    void updateTabBarVisibility();

    void loadView() override;
    Ptr frontChildViewController() const override { return selectedViewController(); }
    StatusBarStyle preferredStatusBarStyle() const override;

protected:
    std::vector<Ptr> appearanceChildren() const override;

private:
    void showSelected(const Ptr& previous);
    void watchItems();
    // The screen whose item a tab shows: its own, or, for a navigation stack without an item of
    // its own, its root screen's (whose title names the tab).
    static Ptr itemOwner(const Ptr& screen);

    std::vector<Ptr> _screens;
    int _selected = 0;
    std::weak_ptr<TabBarControllerDelegate> _delegate;
    std::shared_ptr<TabBar> _tabBar;
    std::shared_ptr<View> _content;
};

}  // namespace kit
