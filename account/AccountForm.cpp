/*
 * Static helpers that build the parts of the login and password forms on a given row or view. A
 * caller makes a bordered row and puts a field in it. For a password it also adds the look button
 * and wires that button's tap to toggleLook.
 */
#include "account/AccountForm.h"

#include "core/Palette.h"
#include "kit/ui/Button.h"
#include "kit/ui/Control.h"
#include "kit/ui/Make.h"
#include "kit/ui/TextField.h"

namespace kelvora {

std::shared_ptr<kit::View> AccountForm::borderedRow(const kit::Rect& frame) {
    auto row = kit::make<kit::View>(frame);
    row->setBackgroundColor(kit::Color::whiteColor());
    row->setCornerRadius(4);
    row->setBorderWidth(0.5);
    row->setBorderColor(Palette::grey06());
    return row;
}

std::shared_ptr<kit::TextField> AccountForm::field(kit::View& row, const std::string& placeholder, double rightRoom) {
    // The field sits 10 points in from each side and leaves rightRoom free. A 300-wide row with
    // rightRoom 50 gives a field from 10 to 240, clear of the look button at 250 to 300.
    auto field = kit::make<kit::TextField>(kit::Rect{10, 0, row.bounds().width() - 20 - rightRoom, rowHeight});
    field->setPlaceholder(placeholder);
    field->setPlaceholderColor(Palette::grey06());
    field->setFont(Palette::font(14));
    field->setTextColor(Palette::grey02());
    row.addSubview(field);
    return field;
}

std::shared_ptr<kit::Button> AccountForm::lookButton(kit::View& row) {
    auto look = kit::make<kit::Button>(kit::Rect{row.bounds().width() - lookButtonWidth, 0, lookButtonWidth, rowHeight});
    look->setTitle("显示");
    look->setTitle("隐藏", kit::ControlState::Selected);
    look->setTitleColor(Palette::grey06());
    look->titleLabel()->setFont(Palette::font(13));
    row.addSubview(look);
    return look;
}

void AccountForm::toggleLook(kit::Button& look, kit::TextField& password) {
    look.setSelected(!look.isSelected());
    password.setSecureTextEntry(!look.isSelected());
}

std::shared_ptr<kit::Control> AccountForm::background(kit::View& view) {
    auto background = kit::make<kit::Control>(view.bounds());
    background->setAutoresizingMask(kit::Autoresizing::FlexibleWidth | kit::Autoresizing::FlexibleHeight);
    // Index 0 puts the control beneath every other subview, so it gets only the taps nothing else
    // takes. The flexible mask keeps it covering the view when the view resizes.
    view.insertSubviewAt(background, 0);
    return background;
}

}  // namespace kelvora
