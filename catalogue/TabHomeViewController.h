#pragma once
// TabHomeViewController: the global-purchase tab: the landing page and the store lists side by
// side in a slide switch view, chosen by the two title buttons or a swipe; a search button
// presents the search sheet. It routes its pages' taps: the home container's six kinds to the
// same screens, and "store" to the store page (a store model from the lists, or a store
// identifier from a banner).

#include <memory>

#include "catalogue/ViewControllerDelegate.h"
#include "core/BaseViewController.h"
#include "core/SUNSlideSwitchViewDelegate.h"
#include "kit/ui/Button.h"

namespace kelvora {

class BuyerViewController;
class PurchaseViewController;
class SUNSlideSwitchView;

class TabHomeViewController : public BaseViewController,
                              public SUNSlideSwitchViewDelegate,
                              public ViewControllerDelegate {
public:
    std::string typeName() const override { return "TabHomeViewController"; }
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    std::size_t numberOfTab(SUNSlideSwitchView& view) override;
    std::shared_ptr<kit::ViewController> viewOfTab(SUNSlideSwitchView& view, std::size_t index) override;
    void didselectTab(SUNSlideSwitchView& view, std::size_t index) override;
    void titleButtonClick(kit::Control& sender);
    void headerSearchClick();
    void gotoValue(kit::ViewController& sender, const kit::Value& value) override;
    void prepareForSegue(kit::StoryboardSegue& segue, const kit::Value& sender) override;

    const std::shared_ptr<SUNSlideSwitchView>& slideSwitchView() const { return _slideSwitchView; }
    const std::shared_ptr<PurchaseViewController>& vc1() const { return _vc1; }
    const std::shared_ptr<BuyerViewController>& vc2() const { return _vc2; }
    const std::shared_ptr<kit::Button>& purchaseBT() const { return _purchaseBT; }
    const std::shared_ptr<kit::Button>& buyerBT() const { return _buyerBT; }

private:
    std::shared_ptr<TabHomeViewController> self();
    void buildTitleButtons();
    void openStore(const kit::Value& value);

    std::shared_ptr<SUNSlideSwitchView> _slideSwitchView;
    std::shared_ptr<PurchaseViewController> _vc1;
    std::shared_ptr<BuyerViewController> _vc2;
    std::shared_ptr<kit::Button> _purchaseBT;
    std::shared_ptr<kit::Button> _buyerBT;
};

}  // namespace kelvora
