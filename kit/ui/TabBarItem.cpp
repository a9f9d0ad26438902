/*
 * Each setter stores its value, then calls the change handler if one is set; a tab bar controller
 * installs one to rebuild its bar. setTag changes nothing that notifies.
 */
#include "kit/ui/TabBarItem.h"

namespace kit {

void TabBarItem::setTitle(std::string title) {
    _title = std::move(title);
    changed();
}

void TabBarItem::setImage(Image image) {
    _image = std::move(image);
    changed();
}

void TabBarItem::setSelectedImage(Image image) {
    _selectedImage = std::move(image);
    changed();
}

void TabBarItem::setBadgeValue(std::string value) {
    _badgeValue = std::move(value);
    changed();
}

void TabBarItem::setEnabled(bool enabled) {
    _enabled = enabled;
    changed();
}

void TabBarItem::changed() {
    if (_changeHandler) _changeHandler();
}

}  // namespace kit
