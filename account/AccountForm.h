#pragma once
// AccountForm: the pieces the login and password screens build their forms from: a bordered row
// (corner 4, a 0.5-point grey 0.6 border) holding a text field with a grey 0.6 placeholder, the
// show-password button, and the background that takes the keyboard away. Class operations only.

#include <memory>
#include <string>

#include "kit/ui/Geometry.h"

namespace kit {
class Button;
class Control;
class TextField;
class View;
}  // namespace kit

namespace kelvora {

class AccountForm {
public:
    static constexpr double rowHeight = 44;
    static constexpr double margin = 20;
    static constexpr double lookButtonWidth = 50;

    static std::shared_ptr<kit::View> borderedRow(const kit::Rect& frame);
    // A field filling the row less its insets (and less room on the right for a button).
    static std::shared_ptr<kit::TextField> field(kit::View& row, const std::string& placeholder, double rightRoom = 0);
    // "显示" / "隐藏" at the row's right end.
    static std::shared_ptr<kit::Button> lookButton(kit::View& row);
    // Toggles the look button and shows the password while it is selected.
    static void toggleLook(kit::Button& look, kit::TextField& password);
    // A control under everything of the view: its tap is the background tap.
    static std::shared_ptr<kit::Control> background(kit::View& view);
};

}  // namespace kelvora
