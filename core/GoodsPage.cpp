#include "core/GoodsPage.h"

#include "kit/ui/NavigationController.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/ViewController.h"

namespace kelvora {

bool GoodsPage::open(kit::ViewController& opener, const kit::Value& goodID, bool hidesBottomBar) {
    auto navigation = opener.navigationController();
    auto page = kit::Storyboard::main()->instantiate(sceneName);
    if (!navigation || !page) return false;
    if (hidesBottomBar) opener.setHidesBottomBarWhenPushed(true);
    page->setValueForKey("goodID", goodID);
    navigation->pushViewController(page, true);
    return true;
}

}  // namespace kelvora
