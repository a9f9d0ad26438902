#pragma once
// kit::AlertView: the modal alert in the middle of the screen. The cancel button, when given, has
// index 0 and the other buttons follow in order; buttons added later come after them.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/ui/AlertViewDelegate.h"
#include "kit/ui/ModalAlert.h"

namespace kit {

class AlertView : public ModalAlert {
public:
    // No title (nullopt) leaves the title out; no cancel title (nullopt) leaves out that button.
    AlertView(std::optional<std::string> title, std::string message,
              const std::shared_ptr<AlertViewDelegate>& delegate = nullptr,
              std::optional<std::string> cancelButtonTitle = std::nullopt,
              const std::vector<std::string>& otherButtonTitles = {});
    std::string typeName() const override { return "AlertView"; }

    std::shared_ptr<AlertViewDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<AlertViewDelegate>& delegate) { _delegate = delegate; }
    // The first button after the cancel button (-1 when there is none).
    int firstOtherButtonIndex() const;

protected:
    void clickedButtonAtIndex(int index) override;
    void willDismissWithButtonIndex(int index) override;
    void didDismissWithButtonIndex(int index) override;
    void willPresent() override;

private:
    std::weak_ptr<AlertViewDelegate> _delegate;
};

}  // namespace kit
