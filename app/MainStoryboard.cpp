/*
 * Builds the "Main" storyboard: registerMainStoryboard() registers each feature's scenes, the web
 * page scene and a factory for the tab shell, then makes the shell the initial scene. The shell's
 * five root screens are instantiated only when the shell itself is, one navigation stack per tab.
 */
#include "app/MainStoryboard.h"

#include <string>
#include <vector>

#include "account/AccountScenes.h"
#include "catalogue/CatalogueScenes.h"
#include "core/AppDelegate.h"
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
constexpr const char* kWebPageScene = "WebViewController";

struct Tab {
    const char* title;
    const char* rootScene;  // the scene of the tab's root screen
};

// Tab 0 is the home container, tab 4 the user centre.
const std::vector<Tab>& tabs() {
    // Built on the first call; the list order is the tab order, so moving an entry moves its
    // index.
    static const std::vector<Tab> list = {
        {"首页", "MainViewController"},         {"全球购", "TabHomeViewController"},
        {"分类", "ClassViewController"},        {"购物车", "ShoppingCartViewController"},
        {"我的", "MyViewController"},
    };
    return list;
}

std::shared_ptr<kit::ViewController> makeTabShell(const std::weak_ptr<kit::Storyboard>& weakStoryboard) {
    // Null once the storyboard is gone.
    auto storyboard = weakStoryboard.lock();
    if (!storyboard) return nullptr;
    auto shell = kit::make<kit::TabBarController>();
    std::vector<kit::ViewController::Ptr> stacks;
    for (const Tab& tab : tabs()) {
        auto root = storyboard->instantiate(tab.rootScene);
        // One missing root scene drops the whole shell, never leaving a partial tab bar.
        if (!root) return nullptr;  // the storyboard has said which scene it lacks
        // Each root gets its own navigation stack, labelled for its tab with an empty image.
        auto stack = kit::make<kit::NavigationController>(root);
        stack->setTabBarItem(kit::TabBarItem(tab.title, kit::Image()));
        stacks.push_back(stack);
    }
    shell->setViewControllers(std::move(stacks));
    return shell;
}

}  // namespace

void registerMainStoryboard() {
    auto storyboard = kit::Storyboard::main();
    registerAccountScenes();
    storyboard->registerScene<WebViewController>(kWebPageScene);
    registerOrderingScenes();
    registerMediaScenes();
    registerCatalogueScenes();
    // A weak capture: the storyboard keeps this lambda, and a strong pointer inside it would make
    // the storyboard own itself.
    std::weak_ptr<kit::Storyboard> weakStoryboard = storyboard;
    storyboard->registerScene(kTabShellScene, [weakStoryboard] { return makeTabShell(weakStoryboard); });
    storyboard->setInitialScene(kTabShellScene);
}

std::shared_ptr<kit::ApplicationDelegate> makeApplicationDelegate() { return kit::make<AppDelegate>(); }

}  // namespace kelvora
