#pragma once
// DefaultTopMenu: a bar of equally wide item buttons (the sort menu under a list's navigation bar).
// A touch down on an item chooses it: choosing another item deselects the rest and selects it,
// choosing the same item again turns its selection over; either way the delegate hears the index.
// Frame, font and colours are set before the items, which take them when they are handed over.

#include <memory>
#include <optional>
#include <vector>

#include "catalogue/DefaultTopMenuDelegate.h"
#include "kit/ui/Color.h"
#include "kit/ui/Font.h"
#include "kit/ui/View.h"

namespace kit {
class Button;
class Control;
}  // namespace kit

namespace kelvora {

class TopMenuItem;

class DefaultTopMenu : public kit::View {
public:
    explicit DefaultTopMenu(kit::Rect frame = {}) : kit::View(frame) {}
    std::string typeName() const override { return "DefaultTopMenu"; }

    std::shared_ptr<DefaultTopMenuDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<DefaultTopMenuDelegate>& delegate) { _delegate = delegate; }
    void setItemFont(const kit::Font& font) { _itemFont = font; }
    void setDefaultItemTextColor(const kit::Color& color) { _defaultItemTextColor = color; }
    void setSelectItemTextColor(const kit::Color& color) { _selectItemTextColor = color; }

    // Replaces the items and lays out their buttons.
    void setMenuItems(const std::vector<std::shared_ptr<TopMenuItem>>& items);
    const std::vector<std::shared_ptr<kit::Button>>& menuItems() const { return _menuItems; }
    // The buttons' action.
    void selectMenuItem(kit::Control& button);
    // Marks the item chosen and selected without telling the delegate.
    void setSelectedIndex(long index);
    std::shared_ptr<kit::Button> selectedMenuItem() const { return _selectedMenuItem.lock(); }

private:
    std::weak_ptr<DefaultTopMenuDelegate> _delegate;
    std::optional<kit::Font> _itemFont;
    std::optional<kit::Color> _defaultItemTextColor;
    std::optional<kit::Color> _selectItemTextColor;
    std::vector<std::shared_ptr<kit::Button>> _menuItems;
    std::weak_ptr<kit::Button> _selectedMenuItem;
};

}  // namespace kelvora
