#pragma once
// PurchaseViewController: the global-purchase landing page: a banner carousel over the floor bar
// and the goods in floors (FloorGoodsGrid), from globalpurchase.index, asked once. Banner and
// goods taps go to the delegate as routes; a floor title in the bar scrolls to its floor.

#include <memory>

#include "catalogue/FloorGoodsGrid.h"
#include "catalogue/ViewControllerDelegate.h"
#include "core/InfiniteScrollView.h"
#include "core/InfiniteScrollViewDelegate.h"
#include "kit/ui/ViewController.h"

namespace kelvora {

class PurchaseViewController : public kit::ViewController, public InfiniteScrollViewDelegate {
public:
    std::string typeName() const override { return "PurchaseViewController"; }
    void viewDidLoad() override;
    void configUI(const kit::Value& list);
    void didSelectItemAtIndex(InfiniteScrollView& view, long index, const InfiniteScrollItems& imageArray) override;

    std::shared_ptr<ViewControllerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<ViewControllerDelegate>& delegate) { _delegate = delegate; }

    const std::shared_ptr<InfiniteScrollView>& bannerView() const { return _bannerView; }
    const std::shared_ptr<FloorGoodsGrid>& floors() const { return _floors; }
    const kit::Value& bannerArr() const { return _bannerArr; }
    const kit::Value& bannerImageUrls() const { return _bannerImageUrls; }

private:
    std::shared_ptr<PurchaseViewController> self();
    void sendRoute(const kit::Value& route);

    std::weak_ptr<ViewControllerDelegate> _delegate;
    std::shared_ptr<InfiniteScrollView> _bannerView;
    std::shared_ptr<FloorGoodsGrid> _floors;
    kit::Value _bannerArr = kit::Value::array();
    kit::Value _bannerImageUrls = kit::Value::array();
};

}  // namespace kelvora
