#pragma once
// HomeChildPage: what the home container asks of each of its pages (the life, video and activity
// tabs). The container sets itself as the page's delegate, which receives the page's route
// dictionaries, and calls startUpNetworkLoading when the page should load: the page loads once
// while MARKER is NO and sets it; the container resets MARKER to load the page again.
//
//   if (auto page = std::dynamic_pointer_cast<HomeChildPage>(screen)) page->setDelegate(container);

#include <memory>

#include "catalogue/ViewControllerDelegate.h"
#include "kit/foundation/Value.h"

namespace kit {
class ViewController;
}

namespace kelvora {

class HomeChildPage {
public:
    virtual ~HomeChildPage() = default;

    std::shared_ptr<ViewControllerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<ViewControllerDelegate>& delegate) { _delegate = delegate; }
    // YES once the first load has started.
    bool MARKER() const { return _MARKER; }
    void setMARKER(bool marker) { _MARKER = marker; }

    // Returns at once when MARKER is YES; otherwise sets it and starts the page's first load.
    virtual void startUpNetworkLoading() = 0;

protected:
    // Sets MARKER; false when it was set already (the caller then does nothing).
    bool beginFirstLoad() {
        if (_MARKER) return false;
        _MARKER = true;
        return true;
    }
    // Hands a route dictionary {type, value} to the delegate, when there is one.
    void sendRoute(kit::ViewController& sender, const kit::Value& route) const {
        if (auto target = delegate()) target->gotoValue(sender, route);
    }

private:
    std::weak_ptr<ViewControllerDelegate> _delegate;
    bool _MARKER = false;
};

}  // namespace kelvora
