/*
 * Builds a sheet whose buttons are added destructive first, then the others, then cancel, so
 * indices follow that order. Each ModalAlert event is passed to a weakly held delegate and dropped
 * once that delegate is gone.
 */
#include "kit/ui/ActionSheet.h"

namespace kit {

ActionSheet::ActionSheet(std::optional<std::string> title, const std::shared_ptr<ActionSheetDelegate>& delegate,
                         std::optional<std::string> cancelButtonTitle,
                         std::optional<std::string> destructiveButtonTitle,
                         const std::vector<std::string>& otherButtonTitles)
    : ModalAlert(std::move(title), ""), _delegate(delegate) {
    // The index addButton returns is kept; without a destructive title it stays -1.
    if (destructiveButtonTitle) _destructiveIndex = addButton(*destructiveButtonTitle, AlertButtonStyle::Destructive);
    for (const std::string& other : otherButtonTitles) addButton(other, AlertButtonStyle::Default);
    if (cancelButtonTitle) addButton(*cancelButtonTitle, AlertButtonStyle::Cancel);
}

// Example: destructive, two others and cancel give indices 0 to 3; the scan skips 0 and returns 1.
// Only a destructive and a cancel button give -1.
int ActionSheet::firstOtherButtonIndex() const {
    for (int i = 0; i < numberOfButtons(); ++i) {
        if (i != cancelButtonIndex() && i != _destructiveIndex) return i;
    }
    return -1;
}

void ActionSheet::clickedButtonAtIndex(int index) {
    if (auto delegate = _delegate.lock()) delegate->actionSheetClickedButtonAtIndex(*this, index);
}

void ActionSheet::willDismissWithButtonIndex(int index) {
    if (auto delegate = _delegate.lock()) delegate->actionSheetWillDismissWithButtonIndex(*this, index);
}

void ActionSheet::didDismissWithButtonIndex(int index) {
    if (auto delegate = _delegate.lock()) delegate->actionSheetDidDismissWithButtonIndex(*this, index);
}

void ActionSheet::willPresent() {
    if (auto delegate = _delegate.lock()) delegate->willPresentActionSheet(*this);
}

}  // namespace kit
