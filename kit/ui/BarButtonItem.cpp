/*
 * Builds bar items from a title, an image or a caller's view, and stores their look and action for
 * the bar that shows them. Each setter here calls changed(), which runs the handler the showing
 * bar installs so the bar can refresh. A tap reaches the action through performAction, and only
 * while the item is enabled. view() returns the custom view, or the button the bar made, which the
 * item holds only weakly.
 */
#include "kit/ui/BarButtonItem.h"

namespace kit {

BarButtonItem::Ptr BarButtonItem::withTitle(std::string title, BarButtonItemStyle style, Action action) {
    auto item = std::make_shared<BarButtonItem>();
    item->_title = std::move(title);
    item->_style = style;
    item->_action = std::move(action);
    return item;
}

BarButtonItem::Ptr BarButtonItem::withImage(Image image, BarButtonItemStyle style, Action action) {
    auto item = std::make_shared<BarButtonItem>();
    item->_image = std::move(image);
    item->_style = style;
    item->_action = std::move(action);
    return item;
}

// Style stays Plain and there is no action; the bar shows the view itself.
BarButtonItem::Ptr BarButtonItem::withCustomView(std::shared_ptr<View> view) {
    auto item = std::make_shared<BarButtonItem>();
    item->_customView = std::move(view);
    return item;
}

void BarButtonItem::setTitle(std::string title) {
    _title = std::move(title);
    changed();
}

void BarButtonItem::setImage(Image image) {
    _image = std::move(image);
    changed();
}

void BarButtonItem::setCustomView(std::shared_ptr<View> view) {
    _customView = std::move(view);
    changed();
}

void BarButtonItem::setEnabled(bool enabled) {
    _enabled = enabled;
    changed();
}

void BarButtonItem::setTintColor(const Color& color) {
    _tintColor = color;
    changed();
}

// Any state other than Highlighted or Disabled, Normal included, reads the normal attributes.
TextAttributes BarButtonItem::titleTextAttributes(ControlState state) const {
    if (state == ControlState::Highlighted) return _highlightedTitle;
    if (state == ControlState::Disabled) return _disabledTitle;
    return _normalTitle;
}

void BarButtonItem::setTitleTextAttributes(const TextAttributes& attributes, ControlState state) {
    if (state == ControlState::Highlighted) _highlightedTitle = attributes;
    else if (state == ControlState::Disabled) _disabledTitle = attributes;
    else _normalTitle = attributes;
    changed();
}

void BarButtonItem::performAction() {
    if (!_enabled || !_action) return;
    // shared_from_this needs the item to be owned by a shared_ptr already, as the factories
    // ensure.
    auto keep = shared_from_this();  // the action may replace the item
    // The copy keeps the callable alive even if it calls setAction on this item while it runs.
    auto action = _action;
    action(*this);
}

std::shared_ptr<View> BarButtonItem::view() const {
    if (_customView) return _customView;
    // Once the bar's button is destroyed, the weak pointer expires and this returns null.
    return _shownView.lock();
}

void BarButtonItem::changed() {
    // With no handler set, a change is only stored.
    if (_changeHandler) _changeHandler();
}

}  // namespace kit
