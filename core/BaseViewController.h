#pragma once
// BaseViewController: the screen most of the application's screens derive from. When the
// navigation controller showing it has its bar hidden at the moment the view loads, the screen
// builds a bar of its own (black, white tint and title) with a back button that pops it; the
// status-bar text over that bar is white.
//
// Subclasses that override viewDidLoad call BaseViewController::viewDidLoad() first.

#include <memory>

#include "kit/ui/NavigationBar.h"
#include "kit/ui/NavigationItem.h"
#include "kit/ui/ViewController.h"

namespace kelvora {

class BaseViewController : public kit::ViewController {
public:
    // Height of the own bar without the part under the status bar.
    static constexpr double ownBarContentHeight = 44;

    std::string typeName() const override { return "BaseViewController"; }

    void viewDidLoad() override;
    // White status-bar text over the own black bar; under the navigation controller's light bar
    // the default dark text, which can be read there.
    kit::StatusBarStyle preferredStatusBarStyle() const override;

    // Whether the own bar carries a back button; subclasses answer false to have none.
    virtual bool createNavigationItemLeftBack() const { return true; }
    // The back button's action: pops the screen, animated.
    virtual void onBack();

    // The own bar and its one item; null while the navigation controller's bar shows.
    std::shared_ptr<kit::NavigationBar> navBar() const { return _navBar; }
    void setNavBar(std::shared_ptr<kit::NavigationBar> bar) { _navBar = std::move(bar); }
    kit::NavigationItem::Ptr navItem() const { return _navItem; }
    void setNavItem(kit::NavigationItem::Ptr item) { _navItem = std::move(item); }

private:
    bool navigationBarIsHidden() const;
    void buildOwnNavigationBar();
    void addBackButton();

    std::shared_ptr<kit::NavigationBar> _navBar;
    kit::NavigationItem::Ptr _navItem;
};

}  // namespace kelvora
