#pragma once
// kit::ActionSheet: the sheet of choices that rises from the bottom. Indices follow the platform:
// the destructive button first (when given), then the other buttons, then the cancel button;
// buttons added later come after those. The cancel button sits apart at the bottom.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/ui/ActionSheetDelegate.h"
#include "kit/ui/ModalAlert.h"

namespace kit {

class ActionSheet : public ModalAlert {
public:
    ActionSheet(std::optional<std::string> title, const std::shared_ptr<ActionSheetDelegate>& delegate = nullptr,
                std::optional<std::string> cancelButtonTitle = std::nullopt,
                std::optional<std::string> destructiveButtonTitle = std::nullopt,
                const std::vector<std::string>& otherButtonTitles = {});
    std::string typeName() const override { return "ActionSheet"; }

    std::shared_ptr<ActionSheetDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<ActionSheetDelegate>& delegate) { _delegate = delegate; }
    int destructiveButtonIndex() const { return _destructiveIndex; }
    int firstOtherButtonIndex() const;

    void showInView(View* view) { showIn(view); }

protected:
    void clickedButtonAtIndex(int index) override;
    void willDismissWithButtonIndex(int index) override;
    void didDismissWithButtonIndex(int index) override;
    void willPresent() override;
    bool isSheet() const override { return true; }

private:
    std::weak_ptr<ActionSheetDelegate> _delegate;
    int _destructiveIndex = -1;
};

}  // namespace kit
