#pragma once
// kit::NavigationControllerDelegate: told before and after a screen comes to the top of a
// navigation stack. Both operations are optional.

namespace kit {

class NavigationController;
class ViewController;

class NavigationControllerDelegate {
public:
    virtual ~NavigationControllerDelegate() = default;
    virtual void willShowViewController(NavigationController&, ViewController&, bool /*animated*/) {}
    virtual void didShowViewController(NavigationController&, ViewController&, bool /*animated*/) {}
};

}  // namespace kit
