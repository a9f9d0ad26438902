/*
 * Registers the catalogue's view controllers and push segues with the main storyboard in one call.
 * registerCatalogueScenes takes kit::Storyboard::main(), registers the home container and the
 * goods page, then passes the same storyboard to the home-tab, browsing and store helpers. Last,
 * it adds the home container's segues from the homeSegues table. Each segue is named by strings: a
 * source scene, an identifier and a destination scene.
 */
#include "catalogue/CatalogueScenes.h"

#include <string>
#include <vector>

#include "catalogue/BuyerViewController.h"
#include "catalogue/ClassViewController.h"
#include "catalogue/GoodsDetailViewController.h"
#include "catalogue/GoodsListViewController.h"
#include "catalogue/HomeTabScenes.h"
#include "catalogue/MainViewController.h"
#include "catalogue/PurchaseViewController.h"
#include "catalogue/SearchViewController.h"
#include "catalogue/ShopDetailsViewController.h"
#include "catalogue/StoreListViewController.h"
#include "catalogue/TabHomeViewController.h"
#include "kit/ui/Storyboard.h"

namespace kelvora {
namespace {

// The home container's scene name, used both to register it and as the source of every segue in
// homeSegues, so the two uses can't drift apart.
constexpr const char* kHomeScene = "MainViewController";
constexpr const char* kSearchScene = "SearchViewController";

struct HomeSegue {
    const char* identifier;
    const char* destination;
};

// Built once, on the first call, as a function-local static; each entry becomes a push segue from
// the home container under the identifier a caller passes to performSegueWithIdentifier.
const std::vector<HomeSegue>& homeSegues() {
    static const std::vector<HomeSegue> segues = {
        {"MagazineVC", "MagazineViewController"},
        {"GoodsDetailVC", "GoodsDetailViewController"},
        {"NewVideoDetailVC", "NewVideoDetailViewController"},
    };
    return segues;
}

// The search sheet, the goods list and the categories tab, with the tab's way to the list.
void registerBrowsingScenes(kit::Storyboard& storyboard) {
    storyboard.registerScene<SearchViewController>("SearchViewController");
    storyboard.registerScene<GoodsListViewController>("GoodsListViewController");
    storyboard.registerScene<ClassViewController>("ClassViewController");
    // "GoodsListVC" has to match kGoodsListSegue in ClassViewController, which performs this segue
    // both for a row tap and for a sub-category tap.
    storyboard.registerSegue("ClassViewController", "GoodsListVC", "GoodsListViewController", kit::SegueKind::Push);
}

// The global-purchase tab, its pages, the store page and the store search list.
void registerStoreScenes(kit::Storyboard& storyboard) {
    storyboard.registerScene<TabHomeViewController>("TabHomeViewController");
    storyboard.registerScene<PurchaseViewController>("PurchaseViewController");
    storyboard.registerScene<BuyerViewController>("BuyerViewController");
    storyboard.registerScene<ShopDetailsViewController>("ShopDetailsViewController");
    storyboard.registerScene<StoreListViewController>("StoreListViewController");
    // The store page is pushed from the global-purchase tab's container, not from the pages
    // registered above it.
    storyboard.registerSegue("TabHomeViewController", "ShopDetailsVC", "ShopDetailsViewController", kit::SegueKind::Push);
}

}  // namespace

void registerCatalogueScenes() {
    auto storyboard = kit::Storyboard::main();
    storyboard->registerScene<MainViewController>(kHomeScene);
    storyboard->registerScene<GoodsDetailViewController>("GoodsDetailViewController");
    registerHomeTabScenes(*storyboard);
    registerBrowsingScenes(*storyboard);
    registerStoreScenes(*storyboard);
    // Runs after every scene is registered; each table entry becomes a push segue whose source is
    // kHomeScene.
    for (const HomeSegue& segue : homeSegues()) {
        storyboard->registerSegue(kHomeScene, segue.identifier, segue.destination, kit::SegueKind::Push);
    }
}

}  // namespace kelvora
