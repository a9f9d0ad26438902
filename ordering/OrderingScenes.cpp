/*
 * Registers the cart, checkout, payment, address, coupon and order scenes, and their push segues,
 * on the main storyboard. Each scene is registered under its controller's sceneName. A segue is
 * keyed by its source scene and an identifier and names the scene it pushes. The order-list group
 * is registered through a helper that takes the storyboard by reference.
 */
#include "ordering/OrderingScenes.h"

#include <array>
#include <vector>

#include "kit/ui/Storyboard.h"
#include "ordering/AddAddressViewController.h"
#include "ordering/AddressViewController.h"
#include "ordering/CommentGoodsListViewController.h"
#include "ordering/CommentGoodsViewController.h"
#include "ordering/CouponsViewController.h"
#include "ordering/LogisticsAssistantViewController.h"
#include "ordering/LogisticsTrackViewController.h"
#include "ordering/MyOrderViewController.h"
#include "ordering/OrderDetailViewController.h"
#include "ordering/couponWebViewController.h"
#include "ordering/PaySuccesViewController.h"
#include "ordering/PayViewController.h"
#include "ordering/ShoppingCartViewController.h"

namespace kelvora {

namespace {

// The order list, the order detail, the tracking and the comments, and the segues between them.
void registerOrderScenes(kit::Storyboard& storyboard) {
    storyboard.registerScene<MyOrderViewController>(MyOrderViewController::sceneName);
    storyboard.registerScene<OrderDetailViewController>(OrderDetailViewController::sceneName);
    storyboard.registerScene<LogisticsTrackViewController>(LogisticsTrackViewController::sceneName);
    storyboard.registerScene<LogisticsAssistantViewController>(LogisticsAssistantViewController::sceneName);
    storyboard.registerScene<CommentGoodsListViewController>(CommentGoodsListViewController::sceneName);
    storyboard.registerScene<CommentGoodsViewController>(CommentGoodsViewController::sceneName);
    // Each triple is the source scene, the segue identifier and the destination scene. The order
    // list and the order detail both reach tracking and the comment list under their own
    // identifiers.
    const std::vector<std::array<const char*, 3>> segues = {
        {MyOrderViewController::sceneName, MyOrderViewController::detailSegue, OrderDetailViewController::sceneName},
        {MyOrderViewController::sceneName, MyOrderViewController::trackSegue, LogisticsTrackViewController::sceneName},
        {MyOrderViewController::sceneName, MyOrderViewController::commentSegue, CommentGoodsListViewController::sceneName},
        {OrderDetailViewController::sceneName, OrderDetailViewController::trackSegue, LogisticsTrackViewController::sceneName},
        {OrderDetailViewController::sceneName, OrderDetailViewController::commentSegue,
         CommentGoodsListViewController::sceneName},
        {CommentGoodsListViewController::sceneName, CommentGoodsListViewController::formSegue,
         CommentGoodsViewController::sceneName},
    };
    for (const auto& [source, identifier, destination] : segues) {
        // Every segue in this table is a push.
        storyboard.registerSegue(source, identifier, destination, kit::SegueKind::Push);
    }
}

}  // namespace

void registerOrderingScenes() {
    auto storyboard = kit::Storyboard::main();
    // Payment, address, cart and coupon scenes are registered here directly; the order scenes come
    // through the helper below.
    storyboard->registerScene<PaySuccesViewController>(PaySuccesViewController::sceneName);
    storyboard->registerScene<PayViewController>(PayViewController::sceneName);
    storyboard->registerScene<AddressViewController>(AddressViewController::sceneName);
    storyboard->registerScene<ShoppingCartViewController>(ShoppingCartViewController::sceneName);
    // From the cart, the checkout segue pushes the confirm-order screen.
    storyboard->registerSegue(ShoppingCartViewController::sceneName, ShoppingCartViewController::checkoutSegue,
                              PayViewController::sceneName, kit::SegueKind::Push);
    storyboard->registerScene<AddAddressViewController>(AddAddressViewController::sceneName);
    storyboard->registerScene<CouponsViewController>(CouponsViewController::sceneName);
    storyboard->registerScene<couponWebViewController>(couponWebViewController::sceneName);
    // The helper takes the storyboard by reference, so it registers on the same main storyboard.
    registerOrderScenes(*storyboard);
    // From the address list, the form segue pushes the add-address scene.
    storyboard->registerSegue(AddressViewController::sceneName, AddressViewController::formSegue,
                              AddAddressViewController::sceneName, kit::SegueKind::Push);
}

}  // namespace kelvora
