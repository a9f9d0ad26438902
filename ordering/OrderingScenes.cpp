#include "ordering/OrderingScenes.h"

#include "core/StandInViewController.h"
#include "kit/ui/Make.h"
#include "kit/ui/Storyboard.h"
#include "ordering/AddAddressViewController.h"
#include "ordering/AddressViewController.h"
#include "ordering/CouponsViewController.h"
#include "ordering/couponWebViewController.h"
#include "ordering/PaySuccesViewController.h"
#include "ordering/PayViewController.h"
#include "ordering/ShoppingCartViewController.h"

namespace kelvora {

namespace {

// Screens of the order issue to come; they take the keys their openers hand over.
void registerOrderStandIn(kit::Storyboard& storyboard, const std::string& scene, std::vector<std::string> keys) {
    if (storyboard.hasScene(scene)) return;
    storyboard.registerScene(scene, [scene, keys] {
        auto screen = kit::make<StandInViewController>(scene);
        screen->acceptKeys(keys);
        return std::static_pointer_cast<kit::ViewController>(screen);
    });
}

}  // namespace

void registerOrderingScenes() {
    auto storyboard = kit::Storyboard::main();
    storyboard->registerScene<PaySuccesViewController>(PaySuccesViewController::sceneName);
    storyboard->registerScene<PayViewController>(PayViewController::sceneName);
    storyboard->registerScene<AddressViewController>(AddressViewController::sceneName);
    storyboard->registerScene<ShoppingCartViewController>(ShoppingCartViewController::sceneName);
    storyboard->registerSegue(ShoppingCartViewController::sceneName, ShoppingCartViewController::checkoutSegue,
                              PayViewController::sceneName, kit::SegueKind::Push);
    storyboard->registerScene<AddAddressViewController>(AddAddressViewController::sceneName);
    storyboard->registerScene<CouponsViewController>(CouponsViewController::sceneName);
    storyboard->registerScene<couponWebViewController>(couponWebViewController::sceneName);
    registerOrderStandIn(*storyboard, PayViewController::orderListScene, {"typeIndex"});
    registerOrderStandIn(*storyboard, PayViewController::orderDetailScene, {"orderID"});
    storyboard->registerSegue(AddressViewController::sceneName, AddressViewController::formSegue,
                              AddAddressViewController::sceneName, kit::SegueKind::Push);
}

}  // namespace kelvora
