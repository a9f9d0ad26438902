#pragma once
// kit::TabBar: the bar of tabs at the bottom of a tab bar controller: one button per item
// (image above title), the selected one in the tint colour, with a badge where the item has one.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "kit/ui/TabBarItem.h"
#include "kit/ui/View.h"

namespace kit {

class Button;
class Label;

class TabBar : public View {
public:
    static constexpr double barHeight = 49;

    explicit TabBar(Rect frame = {});
    void didCreate() override;
    std::string typeName() const override { return "TabBar"; }

    const std::vector<TabBarItem>& items() const { return _items; }
    void setItems(std::vector<TabBarItem> items);
    int selectedIndex() const { return _selectedIndex; }
    void setSelectedIndex(int index);

    // A tap on a tab's button hands its index here.
    void setSelectionHandler(std::function<void(int)> handler) { _selectionHandler = std::move(handler); }

    std::optional<Color> selectedTintColor() const { return _tint; }
    void setSelectedTintColor(const Color& color);
    std::optional<Color> barTintColor() const { return _barTint; }
    void setBarTintColor(const Color& color);
    std::optional<Color> unselectedItemTintColor() const { return _unselectedTint; }
    void setUnselectedItemTintColor(const Color& color);

    // What shows (tests and the renderer read these).
    const std::vector<std::shared_ptr<Button>>& itemButtons() const { return _buttons; }
    std::shared_ptr<Label> badgeLabel(int index) const;  // null when the tab shows no badge

    void layoutSubviews() override;

private:
    void rebuild();
    void refreshSelection();
    Color colorFor(bool selected) const;

    std::vector<TabBarItem> _items;
    int _selectedIndex = 0;
    std::function<void(int)> _selectionHandler;
    std::optional<Color> _tint, _barTint, _unselectedTint;
    std::vector<std::shared_ptr<Button>> _buttons;
    std::vector<std::shared_ptr<Label>> _badges;
};

}  // namespace kit
