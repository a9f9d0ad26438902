/*
 * Setters for a screen's bar content. Each stores its value, then calls changed, which runs the
 * change handler so a bar showing the item can refresh. The animated flags are accepted and
 * ignored.
 */
#include "kit/ui/NavigationItem.h"

namespace kit {

void NavigationItem::setTitle(std::string title) {
    _title = std::move(title);
    changed();
}

void NavigationItem::setTitleView(std::shared_ptr<View> view) {
    _titleView = std::move(view);
    changed();
}

void NavigationItem::setLeftBarButtonItem(BarButtonItem::Ptr item, bool) {
    _left.clear();
    // A null item clears that side.
    if (item) _left.push_back(std::move(item));
    changed();
}

void NavigationItem::setLeftBarButtonItems(std::vector<BarButtonItem::Ptr> items, bool) {
    // Null entries are dropped, so the side's list holds only real items, and an all-null list
    // clears it.
    std::erase(items, nullptr);
    _left = std::move(items);
    changed();
}

void NavigationItem::setRightBarButtonItem(BarButtonItem::Ptr item, bool) {
    _right.clear();
    if (item) _right.push_back(std::move(item));
    changed();
}

void NavigationItem::setRightBarButtonItems(std::vector<BarButtonItem::Ptr> items, bool) {
    std::erase(items, nullptr);
    _right = std::move(items);
    changed();
}

void NavigationItem::setBackBarButtonItem(BarButtonItem::Ptr item) {
    _back = std::move(item);
    changed();
}

void NavigationItem::setHidesBackButton(bool hides, bool) {
    _hidesBackButton = hides;
    changed();
}

void NavigationItem::changed() {
    // With no handler set, changes are only stored.
    if (_changeHandler) _changeHandler();
}

}  // namespace kit
