/*
 * Builds a centred alert with the cancel button first and the others after it, and forwards
 * ModalAlert events to a weakly held delegate, dropping them once the delegate is gone.
 */
#include "kit/ui/AlertView.h"

namespace kit {

AlertView::AlertView(std::optional<std::string> title, std::string message,
                     const std::shared_ptr<AlertViewDelegate>& delegate, std::optional<std::string> cancelButtonTitle,
                     const std::vector<std::string>& otherButtonTitles)
    : ModalAlert(std::move(title), std::move(message)), _delegate(delegate) {
    // Added before the others so it takes index 0.
    if (cancelButtonTitle) addButton(*cancelButtonTitle, AlertButtonStyle::Cancel);
    for (const std::string& other : otherButtonTitles) addButton(other, AlertButtonStyle::Default);
}

// With a cancel button and others this returns 1; with no cancel button, 0; with only a cancel
// button, -1.
int AlertView::firstOtherButtonIndex() const {
    for (int i = 0; i < numberOfButtons(); ++i) {
        if (i != cancelButtonIndex()) return i;
    }
    return -1;
}

void AlertView::clickedButtonAtIndex(int index) {
    if (auto delegate = _delegate.lock()) delegate->alertViewClickedButtonAtIndex(*this, index);
}

void AlertView::willDismissWithButtonIndex(int index) {
    if (auto delegate = _delegate.lock()) delegate->alertViewWillDismissWithButtonIndex(*this, index);
}

void AlertView::didDismissWithButtonIndex(int index) {
    if (auto delegate = _delegate.lock()) delegate->alertViewDidDismissWithButtonIndex(*this, index);
}

void AlertView::willPresent() {
    if (auto delegate = _delegate.lock()) delegate->willPresentAlertView(*this);
}

}  // namespace kit
