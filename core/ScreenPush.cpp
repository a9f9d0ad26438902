/*
 * Checks for a navigation stack before anything is made, so a failed open creates no screen.
 */
#include "core/ScreenPush.h"

#include "kit/foundation/Log.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Storyboard.h"

namespace kelvora {

kit::ViewController::Ptr ScreenPush::push(kit::ViewController& opener, const std::string& scene,
                                          const HandOver& values, bool hidesBottomBar) {
    auto navigation = opener.navigationController();
    if (!navigation) {
        kit::Log::print("no navigation stack to open ", scene, " on");
        return nullptr;
    }
    auto board = opener.storyboard() ? opener.storyboard() : kit::Storyboard::main();
    auto screen = board->instantiate(scene);  // logs a missing scene
    if (!screen) return nullptr;
    // Values are set in the given order, so with a repeated key the last one wins.
    for (const auto& [key, value] : values) screen->setValueForKey(key, value);
    // The flag is set on the opener before the push, and nothing here clears it afterwards.
    if (hidesBottomBar) opener.setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(screen, true);
    return screen;
}

}  // namespace kelvora
