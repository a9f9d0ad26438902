#pragma once
// kit::AlertAnswer: tests and scripts answer the frontmost alert or action sheet the way a person
// does, by tapping its button (through the window's touches when the alert is on one).

#include <memory>
#include <string>

#include "kit/ui/ModalAlert.h"

namespace kit {

class AlertAnswer {
public:
    static std::shared_ptr<ModalAlert> frontmost() { return ModalAlert::frontmost(); }
    // False when no alert is shown or it has no such button.
    static bool byTitle(const std::string& buttonTitle);
    static bool byIndex(int buttonIndex);
    static bool cancel();  // the cancel button
};

}  // namespace kit
