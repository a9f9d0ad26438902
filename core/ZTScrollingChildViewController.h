#pragma once
// ZTScrollingChildViewController: a screen whose header slides away while its content scrolls up
// and comes back while it scrolls down, by exactly the scroll distance, between fully hidden and
// its resting place; the content always starts at the header's bottom and fills the rest.
//
// A subclass lays the header at y 0 with the scroll view right below it, calls
// followScrollView(), and makes itself the scroll view's delegate; when it overrides
// scrollViewDidScroll it calls this class's too.

#include <memory>

#include "kit/ui/ScrollView.h"
#include "kit/ui/ScrollViewDelegate.h"
#include "kit/ui/ViewController.h"

namespace kelvora {

class ZTScrollingChildViewController : public kit::ViewController, public virtual kit::ScrollViewDelegate {
public:
    std::string typeName() const override { return "ZTScrollingChildViewController"; }

    void viewDidLoad() override;
    void followScrollView(const std::shared_ptr<kit::ScrollView>& scrollView, const std::shared_ptr<kit::View>& childview);
    void scrollViewDidScroll(kit::ScrollView& scrollView) override;

    std::shared_ptr<kit::ScrollView> scrollview() const { return _scrollview.lock(); }
    void setScrollview(const std::shared_ptr<kit::ScrollView>& scrollView) { _scrollview = scrollView; }
    std::shared_ptr<kit::View> childview() const { return _childview.lock(); }
    void setChildview(const std::shared_ptr<kit::View>& childview) { _childview = childview; }

    bool isCollapsed() const { return _isCollapsed; }
    bool isExpanded() const { return _isExpanded; }
    bool Animationing() const { return _Animationing; }

private:
    void collapseBy(double distance, kit::View& header, kit::ScrollView& content);
    void expandBy(double distance, kit::View& header, kit::ScrollView& content);
    void placeContentBelow(const kit::View& header, kit::ScrollView& content);

    std::weak_ptr<kit::ScrollView> _scrollview;
    std::weak_ptr<kit::View> _childview;
    double _lastPosition = 0;
    bool _isCollapsed = false;
    bool _isExpanded = false;
    bool _Animationing = false;
};

}  // namespace kelvora
