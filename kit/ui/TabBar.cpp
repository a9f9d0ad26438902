/*
 * Builds one Button per TabBarItem whenever the items change, each with an optional red badge
 * label inside, and keeps _buttons and _badges index-aligned. refreshSelection marks the button at
 * _selectedIndex and gives every button both title colours. Those colours come from the bar's own
 * tints, then the shared Appearance, then built-in defaults. layoutSubviews splits the width
 * evenly, and a tap reports its index through the selection handler.
 */
#include "kit/ui/TabBar.h"

#include "kit/ui/Appearance.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"

namespace kit {

namespace {
constexpr double titleSize = 10;
constexpr double badgeHeight = 18;
const Color defaultTint{0, 122.0 / 255, 1, 1};
const Color defaultUnselected{146.0 / 255, 146.0 / 255, 146.0 / 255, 1};
}  // namespace

TabBar::TabBar(Rect frame) : View(frame) {}

void TabBar::didCreate() {
    setBackgroundColor(Color::fromWhite(0.97));
    setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleTopMargin);
}

void TabBar::setItems(std::vector<TabBarItem> items) {
    _items = std::move(items);
    rebuild();
}

void TabBar::setSelectedIndex(int index) {
    // There is no range check; an index matching no button just leaves every button unselected.
    _selectedIndex = index;
    refreshSelection();
}

void TabBar::setSelectedTintColor(const Color& color) {
    _tint = color;
    refreshSelection();
}

void TabBar::setBarTintColor(const Color& color) {
    _barTint = color;
    // An explicit bar tint overrides the Appearance bar tint, which rebuild applies only when no
    // own tint is set.
    setBackgroundColor(color);
}

void TabBar::setUnselectedItemTintColor(const Color& color) {
    _unselectedTint = color;
    refreshSelection();
}

std::shared_ptr<Label> TabBar::badgeLabel(int index) const {
    // Null both for an out-of-range index and for a tab without a badge, whose slot in _badges
    // holds null.
    if (index < 0 || index >= static_cast<int>(_badges.size())) return nullptr;
    return _badges[static_cast<std::size_t>(index)];
}

Color TabBar::colorFor(bool selected) const {
    auto& look = Appearance::shared().tabBar;
    // Selected colour order: own tint, then Appearance tint, then the view's tintColor unless it
    // equals a default-constructed Color, then defaultTint.
    if (selected) return _tint ? *_tint : look.tintColor ? *look.tintColor : tintColor() == Color{} ? defaultTint : tintColor();
    return _unselectedTint ? *_unselectedTint : look.unselectedItemTintColor ? *look.unselectedItemTintColor
                                                                              : defaultUnselected;
}

void TabBar::rebuild() {
    // Old buttons leave the view tree before the vectors are cleared, so they don't stay behind as
    // subviews.
    for (auto& button : _buttons) button->removeFromSuperview();
    _buttons.clear();
    _badges.clear();
    if (!_barTint && Appearance::shared().tabBar.barTintColor) setBackgroundColor(*Appearance::shared().tabBar.barTintColor);
    for (std::size_t i = 0; i < _items.size(); ++i) {
        auto& item = _items[i];
        auto button = make<Button>();
        button->setTitle(item.title());
        button->titleLabel()->setFont(Font::systemFont(titleSize));
        if (item.image()) button->setImage(item.image());
        if (item.selectedImage()) button->setImage(item.selectedImage(), ControlState::Selected);
        button->setEnabled(item.isEnabled());
        int index = static_cast<int>(i);
        // The action holds the bar weakly, so buttons owned by the bar don't keep it alive; the
        // index is captured when built and matches only until the next rebuild.
        std::weak_ptr<View> weak = weak_from_this();
        button->addAction([weak, index](Control&) {
            auto self = std::static_pointer_cast<TabBar>(weak.lock());
            if (self && self->_selectionHandler) self->_selectionHandler(index);
        }, ControlEvent::TouchUpInside);
        std::shared_ptr<Label> badge;
        if (!item.badgeValue().empty()) {
            badge = make<Label>();
            badge->setText(item.badgeValue());
            badge->setFont(Font::systemFont(13));
            badge->setTextColor(Color::whiteColor());
            badge->setBackgroundColor(Color::redColor());
            badge->setTextAlignment(TextAlignment::Center);
            badge->setCornerRadius(badgeHeight / 2);
            badge->setClipsToBounds(true);
            badge->sizeToFit();
            // Width is the fitted text plus 10, at least 18: a fitted width of 8 gives an 18 × 18
            // circle.
            badge->setSize({std::max(badgeHeight, badge->width() + 10), badgeHeight});
            button->addSubview(badge);
        }
        // Pushed even when null so that _badges[i] always belongs to _buttons[i].
        _badges.push_back(badge);
        _buttons.push_back(button);
        addSubview(button);
    }
    refreshSelection();
    setNeedsLayout();
    layoutSubviews();
}

void TabBar::refreshSelection() {
    for (std::size_t i = 0; i < _buttons.size(); ++i) {
        bool selected = static_cast<int>(i) == _selectedIndex;
        _buttons[i]->setSelected(selected);
        // Each button gets both colours, so a change of selection switches colour through the
        // button's Selected state.
        _buttons[i]->setTitleColor(colorFor(false));
        _buttons[i]->setTitleColor(colorFor(true), ControlState::Selected);
    }
}

void TabBar::layoutSubviews() {
    if (_buttons.empty()) return;
    // For example, 320 points with 4 buttons gives 80 each, at x 0, 80, 160 and 240.
    double width = this->width() / static_cast<double>(_buttons.size());
    for (std::size_t i = 0; i < _buttons.size(); ++i) {
        _buttons[i]->setFrame({width * static_cast<double>(i), 0, width, barHeight});
        // The badge sits 6 points right of the tab's centre and 2 below its top, in the button's
        // coordinates.
        if (auto& badge = _badges[i]) badge->setOrigin({width / 2 + 6, 2});
    }
}

}  // namespace kit
