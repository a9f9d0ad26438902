/*
 * Builds fresh buttons on every call, so each row or bar owns its own button.
 */
#include "media/RowButtons.h"

#include "core/AppDelegate.h"
#include "core/Palette.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/Make.h"

namespace kelvora {

std::shared_ptr<kit::Button> RowButtons::buy() {
    auto button = kit::make<kit::Button>();
    // The corner radius scales with ratio() like the rest of the layout.
    button->setCornerRadius(28 * ratio());
    button->setBackgroundColor(Palette::accent());
    button->setTitle("立即购买");
    button->titleLabel()->setFont(Palette::font(14));
    button->setTitleColor(kit::Color::whiteColor());
    return button;
}

std::shared_ptr<kit::Button> RowButtons::heart(kit::Rect frame) {
    auto button = kit::make<kit::Button>(frame);
    // The selected state shows the favourite heart, so callers mark a favourite with setSelected.
    button->setImage(kit::Image::named("icon_love_video_normal"));
    button->setImage(kit::Image::named("icon_love_video_selected"), kit::ControlState::Selected);
    return button;
}

}  // namespace kelvora
