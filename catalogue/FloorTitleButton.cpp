/*
 * Static helpers that make the floor title buttons and the indicator line and move the line under
 * a chosen button, keeping the chosen index for the floor bar and the switcher.
 */
#include "catalogue/FloorTitleButton.h"

#include "core/Palette.h"
#include "kit/ui/Label.h"
#include "kit/ui/Make.h"

namespace kelvora {

std::shared_ptr<kit::Button> FloorTitleButton::make(const kit::Value& entry, int tag, const kit::Rect& frame) {
    auto button = kit::make<kit::Button>(frame);
    button->setTag(tag);
    button->setTitle(entry["gc_name"].stringValue());
    button->setTitleColor(Palette::grey02());
    button->titleLabel()->setFont(Palette::font(14));
    return button;
}

std::shared_ptr<kit::View> FloorTitleButton::makeIndicator() {
    auto indicator = kit::make<kit::View>();
    indicator->setBackgroundColor(kit::Color::fromRGB(255, 130, 92));
    return indicator;
}

void FloorTitleButton::placeIndicator(kit::View& indicator, const kit::Button& button) {
    kit::Rect frame = button.frame();
    // Uses the button's frame in its parent, so the indicator must share that parent: a button at
    // (0, 0, 100, 44) gets the line at (0, 42.5, 100, 1.5).
    indicator.setFrame(kit::Rect(frame.x(), frame.maxY() - indicatorHeight, frame.width(), indicatorHeight));
}

bool FloorTitleButton::choose(const std::vector<std::shared_ptr<kit::Button>>& buttons, kit::View& indicator, long index,
                              long& chosen) {
    // With 3 buttons, index 3 or -1 returns false and leaves the index and the line where they
    // were.
    if (index < 0 || index >= static_cast<long>(buttons.size())) return false;
    chosen = index;
    placeIndicator(indicator, *buttons[static_cast<std::size_t>(index)]);
    return true;
}

}  // namespace kelvora
