/*
 * Builds a full-screen alert from two parts: a half-transparent black mask over the whole view,
 * and a centred white panel. The panel holds a fixed title, a message label and one ignore button,
 * which removes the whole alert. All of it is built in didCreate, which needs the view to be owned
 * by a shared_ptr because of the button's weak capture.
 */
#include "core/AlertView.h"

#include "core/Palette.h"
#include "kit/ui/Screen.h"

namespace kelvora {

namespace {
constexpr double panelWidth = 270;
constexpr double panelHeight = 150;
constexpr double buttonHeight = 44;
}  // namespace

std::shared_ptr<AlertView> AlertView::alertView() {
    return kit::make<AlertView>(kit::Screen::main().bounds());
}

AlertView::AlertView(kit::Rect frame) : kit::View(frame) {}

void AlertView::didCreate() {
    setAutoresizingMask(kit::Autoresizing::FlexibleSize);
    setBackgroundColor(kit::Color::clearColor());
    auto mask = kit::make<kit::View>(bounds());
    mask->setAutoresizingMask(kit::Autoresizing::FlexibleSize);
    mask->setBackgroundColor(kit::Color::fromWhite(0, 0.5));
    addSubview(mask);
    _maskView = mask;
    createPanel();
}

void AlertView::createPanel() {
    auto panel = kit::make<kit::View>(
        kit::Rect{(width() - panelWidth) / 2, (height() - panelHeight) / 2, panelWidth, panelHeight});
    // Flexible margins keep the fixed 270 by 150 panel centred when the alert resizes with the
    // screen.
    panel->setAutoresizingMask(kit::Autoresizing::FlexibleMargins);
    panel->setBackgroundColor(kit::Color::whiteColor());
    panel->setCornerRadius(8);
    panel->setClipsToBounds(true);
    addSubview(panel);

    _titleLabel = kit::make<kit::Label>(kit::Rect{15, 15, panelWidth - 30, 22});
    _titleLabel->setText("温馨提示");
    _titleLabel->setFont(Palette::font(17));
    _titleLabel->setTextColor(Palette::grey02());
    _titleLabel->setTextAlignment(kit::TextAlignment::Center);
    panel->addSubview(_titleLabel);

    // The message fills the space between the title and the button line: from y 42, a height of
    // 150 − 44 − 52 = 54.
    _messageLabel = kit::make<kit::Label>(kit::Rect{15, 42, panelWidth - 30, panelHeight - buttonHeight - 52});
    _messageLabel->setFont(Palette::font(14));
    _messageLabel->setTextColor(Palette::grey04());
    _messageLabel->setTextAlignment(kit::TextAlignment::Center);
    _messageLabel->setNumberOfLines(0);
    panel->addSubview(_messageLabel);

    panel->addSubview(Palette::hairlineView(kit::Rect{0, panelHeight - buttonHeight - 0.5, panelWidth, 0.5}));

    _ignoreButton = kit::make<kit::Button>(kit::Rect{0, panelHeight - buttonHeight, panelWidth, buttonHeight});
    _ignoreButton->setTitle(ignoreTitle);
    _ignoreButton->setTitleColor(Palette::accent());
    // The alert owns the panel and the panel owns the button, so the action holds the alert weakly
    // and adds no ownership cycle.
    std::weak_ptr<AlertView> weak = std::static_pointer_cast<AlertView>(shared_from_this());
    _ignoreButton->addTarget(this, [weak](kit::Control& sender) {
        if (auto self = weak.lock()) self->clickIgnore(sender);
    }, kit::ControlEvent::TouchUpInside);
    panel->addSubview(_ignoreButton);
}

void AlertView::clickIgnore(kit::Control&) {
    // Holds a reference while the view is removed, since removal may drop the last other owner
    // before the method returns.
    auto keep = shared_from_this();
    removeFromSuperview();
}

}  // namespace kelvora
