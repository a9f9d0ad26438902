/*
 * Lays a row of menu buttons across the view and tracks which one is selected. setMenuItems
 * removes the old buttons, applies any font and colors that are set to each item, and gives the
 * buttons equal widths from left to right. selectMenuItem handles a touch-down and tells the
 * delegate the index; setSelectedIndex selects from code without telling the delegate.
 */
#include "catalogue/DefaultTopMenu.h"

#include <algorithm>

#include "catalogue/TopMenuItem.h"
#include "kit/foundation/Weakly.h"
#include "kit/ui/Button.h"

namespace kelvora {

void DefaultTopMenu::setMenuItems(const std::vector<std::shared_ptr<TopMenuItem>>& items) {
    for (const auto& button : _menuItems) button->removeFromSuperview();
    _menuItems.clear();
    auto self = std::static_pointer_cast<DefaultTopMenu>(shared_from_this());
    // Widths split the bounds as they are at this call; for example, 320 wide with 4 items gives
    // 80 each, at x 0, 80, 160 and 240.
    double width = items.empty() ? 0 : bounds().width() / static_cast<double>(items.size());
    double x = 0;
    for (const auto& item : items) {
        if (_itemFont) item->setItemFont(*_itemFont);
        if (_defaultItemTextColor) item->setDefaultItemTextColor(*_defaultItemTextColor);
        if (_selectItemTextColor) item->setSelectItemTextColor(*_selectItemTextColor);
        const auto& button = item->button();
        button->addAction(kit::weakly(self, &DefaultTopMenu::selectMenuItem), kit::ControlEvent::TouchDown);
        button->setFrame(kit::Rect(x, 0, width, bounds().height()));
        x += width;
        addSubview(button);
        _menuItems.push_back(button);
    }
}

void DefaultTopMenu::selectMenuItem(kit::Control& sender) {
    auto found = std::find_if(_menuItems.begin(), _menuItems.end(), [&](const auto& b) { return b.get() == &sender; });
    if (found == _menuItems.end()) return;
    // A tap on a different button clears all the others first; a tap on the selected one only
    // toggles it, so it can be deselected.
    if (*found != _selectedMenuItem.lock()) {
        for (const auto& button : _menuItems) button->setSelected(false);
    }
    _selectedMenuItem = *found;
    (*found)->setSelected(!(*found)->isSelected());
    if (auto listener = delegate()) {
        // The delegate hears the index even when the tap has just deselected the button.
        listener->topMenuDidSelectMenuItemAtIndex(*this, static_cast<std::size_t>(found - _menuItems.begin()));
    }
}

void DefaultTopMenu::setSelectedIndex(long index) {
    // Out-of-range indices are ignored; unlike a tap, this never toggles a button off and never
    // calls the delegate.
    if (index < 0 || static_cast<std::size_t>(index) >= _menuItems.size()) return;
    for (const auto& button : _menuItems) button->setSelected(false);
    _selectedMenuItem = _menuItems[static_cast<std::size_t>(index)];
    _menuItems[static_cast<std::size_t>(index)]->setSelected(true);
}

}  // namespace kelvora
