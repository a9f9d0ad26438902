#pragma once
// TopMenuItem: builds one button of a DefaultTopMenu: its title, and, when a normal image name is
// given, that image for the normal state and the selected one for the selected and highlighted
// states, placed to the right of the title. The setters apply a font and the title colours to the
// button; the menu keeps the buttons, not the items.

#include <memory>
#include <optional>
#include <string>

#include "kit/ui/Color.h"
#include "kit/ui/Font.h"

namespace kit {
class Button;
}

namespace kelvora {

class TopMenuItem {
public:
    // Either image name may be empty.
    static std::shared_ptr<TopMenuItem> itemWithTitle(const std::string& title, const std::string& defaultItemImage,
                                                      const std::string& selectItemImage);
    TopMenuItem(const std::string& title, const std::string& defaultItemImage, const std::string& selectItemImage);

    const std::shared_ptr<kit::Button>& button() const { return _button; }
    const std::optional<kit::Font>& itemFont() const { return _itemFont; }
    void setItemFont(const kit::Font& font);
    const std::optional<kit::Color>& defaultItemTextColor() const { return _defaultItemTextColor; }
    void setDefaultItemTextColor(const kit::Color& color);
    const std::optional<kit::Color>& selectItemTextColor() const { return _selectItemTextColor; }
    void setSelectItemTextColor(const kit::Color& color);
    const std::string& defaultItemImage() const { return _defaultItemImage; }
    void setDefaultItemImage(const std::string& name);
    const std::string& selectItemImage() const { return _selectItemImage; }
    void setSelectItemImage(const std::string& name);

private:
    std::shared_ptr<kit::Button> _button;
    std::optional<kit::Font> _itemFont;
    std::optional<kit::Color> _defaultItemTextColor;
    std::optional<kit::Color> _selectItemTextColor;
    std::string _defaultItemImage;
    std::string _selectItemImage;
};

}  // namespace kelvora
