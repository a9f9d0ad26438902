/*
 * Creates and styles the button behind one top menu entry. The constructor sets its title and, if
 * a normal image name is given, the images and the insets that move the image to the right of the
 * title. Each setter records its value and applies it to the button at once. The selected-state
 * setters also cover the highlighted state.
 */
#include "catalogue/TopMenuItem.h"

#include "kit/ui/Button.h"
#include "kit/ui/Image.h"
#include "kit/ui/Make.h"

namespace kelvora {

// Creates the item in a shared pointer; the arguments are the constructor's.
std::shared_ptr<TopMenuItem> TopMenuItem::itemWithTitle(const std::string& title, const std::string& defaultItemImage,
                                                        const std::string& selectItemImage) {
    return std::make_shared<TopMenuItem>(title, defaultItemImage, selectItemImage);
}

// The image names go to the button only; the properties stay empty until their setters are used.
TopMenuItem::TopMenuItem(const std::string& title, const std::string& defaultItemImage, const std::string& selectItemImage)
    : _button(kit::make<kit::Button>()) {
    _button->setTitle(title);
    // With no normal image the button shows its title only: no images and no insets.
    if (defaultItemImage.empty()) return;
    _button->setImage(kit::Image::named(defaultItemImage));
    // The selected image also serves the highlighted state, so a pressed item looks selected.
    _button->setImage(kit::Image::named(selectItemImage), kit::ControlState::Selected);
    _button->setImage(kit::Image::named(selectItemImage), kit::ControlState::Highlighted);
    // The title moves 10 points left and the image 30 points right, which places the image after
    // the title.
    _button->setTitleEdgeInsets(kit::EdgeInsets{0, -10, 0, 10});
    _button->setImageEdgeInsets(kit::EdgeInsets{0, 30, 0, -30});
}

void TopMenuItem::setItemFont(const kit::Font& font) {
    _itemFont = font;
    _button->titleLabel()->setFont(font);
}

void TopMenuItem::setDefaultItemTextColor(const kit::Color& color) {
    _defaultItemTextColor = color;
    _button->setTitleColor(color);
}

// Colours both the selected and the highlighted titles, matching the images.
void TopMenuItem::setSelectItemTextColor(const kit::Color& color) {
    _selectItemTextColor = color;
    _button->setTitleColor(color, kit::ControlState::Selected);
    _button->setTitleColor(color, kit::ControlState::Highlighted);
}

// Changes only the image. The insets are set only by the constructor, so an item built without an
// image keeps its image next to the title.
void TopMenuItem::setDefaultItemImage(const std::string& name) {
    _defaultItemImage = name;
    _button->setImage(kit::Image::named(name));
}

void TopMenuItem::setSelectItemImage(const std::string& name) {
    _selectItemImage = name;
    _button->setImage(kit::Image::named(name), kit::ControlState::Selected);
    _button->setImage(kit::Image::named(name), kit::ControlState::Highlighted);
}

}  // namespace kelvora
