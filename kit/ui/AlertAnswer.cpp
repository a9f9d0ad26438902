/*
 * Each answer finds the frontmost alert, checks the index against its buttons and taps that
 * button.
 */
#include "kit/ui/AlertAnswer.h"

#include "kit/ui/Touch.h"

namespace kit {

bool AlertAnswer::byIndex(int buttonIndex) {
    auto alert = frontmost();
    if (!alert || buttonIndex < 0 || buttonIndex >= alert->numberOfButtons()) return false;
    const auto& button = alert->buttonViews()[static_cast<std::size_t>(buttonIndex)];
    // On a window the tap goes through touches, so the result is Touch::tap's; off one the alert's
    // own tap path is used.
    if (alert->window()) return Touch::tap(*button);
    alert->tapButtonAtIndex(buttonIndex);  // not on a window: nothing to touch
    return true;
}

bool AlertAnswer::byTitle(const std::string& buttonTitle) {
    auto alert = frontmost();
    return alert && byIndex(alert->buttonIndexForTitle(buttonTitle));
}

bool AlertAnswer::cancel() {
    auto alert = frontmost();
    return alert && byIndex(alert->cancelButtonIndex());
}

}  // namespace kit
