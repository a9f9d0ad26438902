#pragma once
// kit::TabBarItem: what the tab bar shows for one tab: a title, an image for the normal and the
// selected state, and a badge.

#include <functional>
#include <memory>
#include <string>

#include "kit/ui/Image.h"

namespace kit {

class TabBarItem {
public:
    TabBarItem() = default;
    TabBarItem(std::string title, Image image, Image selectedImage = {})
        : _title(std::move(title)), _image(std::move(image)), _selectedImage(std::move(selectedImage)) {}

    const std::string& title() const { return _title; }
    void setTitle(std::string title);
    const Image& image() const { return _image; }
    void setImage(Image image);
    // The image of the selected tab; the normal image when not set.
    const Image& selectedImage() const { return _selectedImage ? _selectedImage : _image; }
    void setSelectedImage(Image image);
    // Empty: no badge.
    const std::string& badgeValue() const { return _badgeValue; }
    void setBadgeValue(std::string value);
    int tag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }
    bool isEnabled() const { return _enabled; }
    void setEnabled(bool enabled);

    // The tab bar showing the item refreshes when it changes.
    void setChangeHandler(std::function<void()> handler) { _changeHandler = std::move(handler); }

private:
    void changed();

    std::string _title;
    Image _image;
    Image _selectedImage;
    std::string _badgeValue;
    int _tag = 0;
    bool _enabled = true;
    std::function<void()> _changeHandler;
};

}  // namespace kit
