#pragma once
// GoodsPage: how a screen opens the goods page of a goods id: the storyboard's goods scene, handed
// the id as "goodID", pushed on the screen's navigation stack.

#include "kit/foundation/Value.h"

namespace kit {
class ViewController;
}

namespace kelvora {

class GoodsPage {
public:
    static constexpr const char* sceneName = "GoodsDetailViewController";

    // Pushes the page over the opener, which hides the bottom bar under it when asked. False when
    // the opener is in no navigation stack or the storyboard has no goods scene.
    static bool open(kit::ViewController& opener, const kit::Value& goodID, bool hidesBottomBar = true);
};

}  // namespace kelvora
