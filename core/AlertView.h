#pragma once
// AlertView: a notice laid over the whole screen, on a dimming mask, with an ignore button that
// takes it away. The mask lies inside the alert view, so that removing the alert leaves nothing
// behind on the screen.

#include <memory>
#include <string>

#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/View.h"

namespace kelvora {

class AlertView : public kit::View {
public:
    static inline const std::string ignoreTitle = "忽略";

    // A new alert view laid out over the screen, not yet added anywhere.
    static std::shared_ptr<AlertView> alertView();

    explicit AlertView(kit::Rect frame = {});
    void didCreate() override;
    std::string typeName() const override { return "AlertView"; }

    // The covering view; the alert view owns it.
    std::shared_ptr<kit::View> maskView() const { return _maskView.lock(); }
    const std::shared_ptr<kit::Label>& titleLabel() const { return _titleLabel; }
    const std::shared_ptr<kit::Label>& messageLabel() const { return _messageLabel; }
    const std::shared_ptr<kit::Button>& ignoreButton() const { return _ignoreButton; }

    // Takes the alert view (and its mask with it) off the screen.
    void clickIgnore(kit::Control& sender);

private:
    void createPanel();

    std::weak_ptr<kit::View> _maskView;
    std::shared_ptr<kit::Label> _titleLabel;
    std::shared_ptr<kit::Label> _messageLabel;
    std::shared_ptr<kit::Button> _ignoreButton;
};

}  // namespace kelvora
