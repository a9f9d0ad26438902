#pragma once
// kit::TabBarControllerDelegate: asked before a tab a person taps is selected, told after.

namespace kit {

class TabBarController;
class ViewController;

class TabBarControllerDelegate {
public:
    virtual ~TabBarControllerDelegate() = default;
    virtual bool shouldSelectViewController(TabBarController&, ViewController&) { return true; }
    virtual void didSelectViewController(TabBarController&, ViewController&) {}
};

}  // namespace kit
