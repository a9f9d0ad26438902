#include "ordering/PayingScreen.h"

#include "kit/ui/ViewController.h"

namespace kelvora {

// Held weakly: a screen that went away while its payment was under way takes no result.
std::weak_ptr<kit::ViewController>& PayingScreen::payer() {
    static std::weak_ptr<kit::ViewController> screen;
    return screen;
}

void PayingScreen::began(const std::shared_ptr<kit::ViewController>& screen) { payer() = screen; }

bool PayingScreen::takesResult(const kit::ViewController& screen) {
    if (payer().lock().get() != &screen) return false;
    payer().reset();
    return true;
}

}  // namespace kelvora
