#include "ordering/OrderingScenes.h"

#include "kit/ui/Storyboard.h"
#include "ordering/PaySuccesViewController.h"

namespace kelvora {

void registerOrderingScenes() {
    kit::Storyboard::main()->registerScene<PaySuccesViewController>(PaySuccesViewController::sceneName);
}

}  // namespace kelvora
