/*
 * Pushes the goods scene with the id as "goodID", and is true only when a screen was pushed.
 */
#include "core/GoodsPage.h"

#include "core/ScreenPush.h"

namespace kelvora {

bool GoodsPage::open(kit::ViewController& opener, const kit::Value& goodID, bool hidesBottomBar) {
    return ScreenPush::push(opener, sceneName, {{"goodID", goodID}}, hidesBottomBar) != nullptr;
}

}  // namespace kelvora
