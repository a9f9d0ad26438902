/*
 * Opens the customer-service chat from a given screen, or the login screen when nobody is logged
 * in.
 */
#include "core/CustomerServicePage.h"

#include "core/Utility.h"
#include "kit/foundation/RunLoop.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Storyboard.h"

namespace kelvora {

void CustomerServicePage::open(const std::shared_ptr<kit::ViewController>& opener) {
    if (!Utility::isLoggedIn()) {
        Utility::showLogin();
        return;
    }
    if (!opener) return;
    auto chat = kit::Storyboard::main()->instantiate(sceneName);
    if (!chat) return;
    opener->setHidesBottomBarWhenPushed(true);
    chat->setValueForKey("navTitle", title);
    std::weak_ptr<kit::ViewController> weakOpener = opener;
    // The opener is held weakly, so an opener closed before the loop turns pushes nothing; a
    // screen outside a navigation controller pushes nothing either.
    kit::RunLoop::main().post([weakOpener, chat] {
        auto screen = weakOpener.lock();
        if (!screen) return;
        if (auto navigation = screen->navigationController()) navigation->pushViewController(chat, true);
    });
}

}  // namespace kelvora
