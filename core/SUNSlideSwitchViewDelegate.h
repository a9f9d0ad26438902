#pragma once
// SUNSlideSwitchViewDelegate: the owner of a slide switch view. It supplies the pages (screens
// whose views become the pages and whose titles become the bar's titles) and hears of every
// selection and of pans at either end of the pages.

#include <cstddef>
#include <memory>

namespace kit {
class PanGestureRecognizer;
class ViewController;
}  // namespace kit

namespace kelvora {

class SUNSlideSwitchView;

class SUNSlideSwitchViewDelegate {
public:
    virtual ~SUNSlideSwitchViewDelegate() = default;

    // The number of pages; at least 1.
    virtual std::size_t numberOfTab(SUNSlideSwitchView& view) = 0;
    // The screen of page index (asked once per index, from 0, at each build).
    virtual std::shared_ptr<kit::ViewController> viewOfTab(SUNSlideSwitchView& view, std::size_t index) = 0;

    // After a build, and after a tap or swipe changed the selection once the indicator arrived.
    virtual void didselectTab(SUNSlideSwitchView& view, std::size_t index) { (void)view; (void)index; }
    // While the user pans the pages and they sit at their left or right end.
    virtual void panLeftEdge(SUNSlideSwitchView& view, kit::PanGestureRecognizer& pan) { (void)view; (void)pan; }
    virtual void panRightEdge(SUNSlideSwitchView& view, kit::PanGestureRecognizer& pan) { (void)view; (void)pan; }
};

}  // namespace kelvora
