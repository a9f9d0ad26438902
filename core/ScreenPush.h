#pragma once
// ScreenPush: how a screen opens a scene of its storyboard (else "Main") on its own navigation
// stack: the scene made by its identifier, handed its values by key in the order given, pushed
// animated, the opener hiding the bottom bar under it when asked. Screens of another folder are
// reached this way, by identifier, never through their headers.

#include <string>
#include <utility>
#include <vector>

#include "kit/foundation/Value.h"
#include "kit/ui/ViewController.h"

namespace kelvora {

class ScreenPush {
public:
    using HandOver = std::vector<std::pair<std::string, kit::Value>>;

    // The pushed screen; null, and nothing pushed, when the opener is in no navigation stack or
    // the storyboard has no such scene.
    static kit::ViewController::Ptr push(kit::ViewController& opener, const std::string& scene,
                                         const HandOver& values = {}, bool hidesBottomBar = true);
};

}  // namespace kelvora
