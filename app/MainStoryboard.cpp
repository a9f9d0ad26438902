#include "app/MainStoryboard.h"

#include <string>
#include <vector>

#include "catalogue/CatalogueScenes.h"
#include "core/AppDelegate.h"
#include "core/StandInViewController.h"
#include "core/WebViewController.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/TabBarController.h"
#include "ordering/OrderingScenes.h"
#include "media/MediaScenes.h"

namespace kelvora {
namespace {

constexpr const char* kTabShellScene = "MainTabBarController";
constexpr const char* kLoginScene = "UserVC";
constexpr const char* kWebPageScene = "WebViewController";
constexpr const char* kGoodsPageScene = "GoodsDetailViewController";

struct Tab {
    const char* title;
    const char* rootScene;  // the scene of the tab's root screen
};

// Tab 0 is the home container, tab 4 the user centre.
const std::vector<Tab>& tabs() {
    static const std::vector<Tab> list = {
        {"首页", "MainViewController"},         {"全球购", "TabHomeViewController"},
        {"分类", "ClassViewController"},        {"购物车", "ShoppingCartViewController"},
        {"我的", "MyViewController"},
    };
    return list;
}

// A scene that no feature has registered yet gets a stand-in screen.
void registerStandIn(kit::Storyboard& storyboard, const std::string& scene) {
    if (storyboard.hasScene(scene)) return;
    storyboard.registerScene(scene, [scene] { return kit::make<StandInViewController>(scene); });
}

std::shared_ptr<kit::ViewController> makeTabShell(const std::weak_ptr<kit::Storyboard>& weakStoryboard) {
    auto storyboard = weakStoryboard.lock();
    auto shell = kit::make<kit::TabBarController>();
    std::vector<kit::ViewController::Ptr> stacks;
    for (const Tab& tab : tabs()) {
        auto root = storyboard ? storyboard->instantiate(tab.rootScene) : nullptr;
        if (!root) root = kit::make<StandInViewController>(tab.rootScene);
        auto stack = kit::make<kit::NavigationController>(root);
        stack->setTabBarItem(kit::TabBarItem(tab.title, kit::Image()));
        stacks.push_back(stack);
    }
    shell->setViewControllers(std::move(stacks));
    return shell;
}

// The login scene: a navigation stack whose root screen can close the presentation.
std::shared_ptr<kit::ViewController> makeLoginScene() {
    auto login = kit::make<StandInViewController>("LoginViewController");
    login->setClosable(true);
    return kit::make<kit::NavigationController>(login);
}

}  // namespace

void registerMainStoryboard() {
    auto storyboard = kit::Storyboard::main();
    for (const Tab& tab : tabs()) registerStandIn(*storyboard, tab.rootScene);
    if (!storyboard->hasScene(kLoginScene)) storyboard->registerScene(kLoginScene, makeLoginScene);
    storyboard->registerScene<WebViewController>(kWebPageScene);
    registerStandIn(*storyboard, kGoodsPageScene);  // the web page's in-app links open it
    registerOrderingScenes();
    registerMediaScenes();
    registerCatalogueScenes();
    std::weak_ptr<kit::Storyboard> weakStoryboard = storyboard;
    storyboard->registerScene(kTabShellScene, [weakStoryboard] { return makeTabShell(weakStoryboard); });
    storyboard->setInitialScene(kTabShellScene);
}

std::shared_ptr<kit::ApplicationDelegate> makeApplicationDelegate() { return kit::make<AppDelegate>(); }

}  // namespace kelvora
