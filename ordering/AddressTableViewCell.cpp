/*
 * Shows one saved address as a table row: name and phone on the first line, the address in at most
 * two lines below, and in edit mode a hairline with default, edit and delete buttons under it.
 * calculateHeightWithDictionary adds up the same stacked heights that
 * configWithAddressTableViewCell lays out, so the list can size rows before it creates them. Each
 * tap goes to the delegate with the address the cell holds; delete first asks for confirmation,
 * with the cell as the alert's delegate.
 */
#include "ordering/AddressTableViewCell.h"

#include <algorithm>

#include "core/AppDelegate.h"
#include "core/Palette.h"
#include "core/Utility.h"
#include "kit/ui/AlertView.h"
#include "kit/ui/Make.h"
#include "kit/ui/Screen.h"
#include "kit/ui/WeakAction.h"

namespace kelvora {

namespace {
constexpr double kSpace = 30;
constexpr double kPhoneWidth = 100;
constexpr double kLongestAddress = 40;  // two lines of the label font
constexpr double kMarkHeight = 100;

// Image-only buttons with the image pushed to the right edge, used for delete and edit.
std::shared_ptr<kit::Button> imageButton(const char* image) {
    auto button = kit::make<kit::Button>();
    button->setImage(kit::Image::named(image));
    button->setContentHorizontalAlignment(kit::ContentHorizontalAlignment::Right);
    return button;
}
}  // namespace

kit::Font AddressTableViewCell::labelFont() { return Palette::font(14); }

double AddressTableViewCell::nameLabalHeight() { return labelFont().lineHeight(); }

std::string AddressTableViewCell::fetchAddressStringWithDictionary(const kit::Value& address) {
    // With area_info, the region text comes first and the street address follows, with nothing
    // between them.
    if (address.has("area_info")) return address["area_info"].stringValue() + address["address"].stringValue();
    return address["address"].stringValue();
}

double AddressTableViewCell::calculateHeightWithDictionary(const kit::Value& address, double cellwidth, bool edit) {
    const double s = kSpace * ratio();
    std::string text = fetchAddressStringWithDictionary(address);
    double h = Utility::getTextString(&text, labelFont(), static_cast<float>(cellwidth - 2 * s)).height;
    // The name line, three spaces (above the name, between name and address, under the address)
    // and at most 40 points of address text. Example with ratio 1, a 17-point line and a 34-point
    // address: 17 + 90 + 34 = 141, or 241.5 in edit mode after the 0.5 line and the 100-point
    // button row.
    double height = nameLabalHeight() + 3 * s + std::min(h, kLongestAddress);
    return edit ? height + 0.5 + kMarkHeight * ratio() : height;
}

void AddressTableViewCell::didCreate() {
    kit::TableViewCell::didCreate();
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    // _space is fixed at creation; every frame here and in configWithAddressTableViewCell is
    // offset by it.
    _space = kSpace * ratio();
    _nameLB = Palette::label(14, Palette::grey02());
    _nameLB->setFrame({_space, _space, 200, nameLabalHeight()});
    _phoneLB = Palette::label(14, Palette::grey02());
    _phoneLB->setTextAlignment(kit::TextAlignment::Right);
    _adsLB = Palette::label(14, Palette::grey02());
    _adsLB->setNumberOfLines(2);
    // A label with a hairline background serves as the separator.
    _line = Palette::label(14, Palette::grey02());
    _line->setBackgroundColor(Palette::hairline());
    for (const auto& view : {_nameLB, _phoneLB, _adsLB, _line}) contentView()->addSubview(view);
    makeButtons();
}

void AddressTableViewCell::makeButtons() {
    auto self = std::static_pointer_cast<AddressTableViewCell>(shared_from_this());
    _normalAdsBT = kit::make<kit::Button>();
    _normalAdsBT->setImage(kit::Image::named("icon_address_normal"));
    _normalAdsBT->setImage(kit::Image::named("icon_address_selected"), kit::ControlState::Selected);
    _normalAdsBT->setTitle("   默认地址");
    _normalAdsBT->setTitleColor(Palette::grey04());
    _normalAdsBT->titleLabel()->setFont(Palette::font(12));
    _normalAdsBT->setContentHorizontalAlignment(kit::ContentHorizontalAlignment::Left);
    _normalAdsBT->addAction(kit::weakAction(self, &AddressTableViewCell::normalClick), kit::ControlEvent::TouchUpInside);
    _deleteBT = imageButton("button_delete");
    _deleteBT->addAction(kit::weakAction(self, &AddressTableViewCell::deleteClick), kit::ControlEvent::TouchUpInside);
    _editBT = imageButton("button_edit");
    _editBT->addAction(kit::weakAction(self, &AddressTableViewCell::editClick), kit::ControlEvent::TouchUpInside);
    for (const auto& button : {_normalAdsBT, _deleteBT, _editBT}) contentView()->addSubview(button);
}

// Frames are set here rather than in didCreate because they depend on edit mode and on the address
// text, so this has to run each time the cell is reused.
void AddressTableViewCell::configWithAddressTableViewCell(kit::Value address, bool edit) {
    _sourceDic = std::move(address);
    const double w = kit::Screen::main().width();
    _nameLB->setText(_sourceDic["true_name"].stringValue());
    _phoneLB->setText(_sourceDic["mob_phone"].stringValue());
    std::string text = fetchAddressStringWithDictionary(_sourceDic);
    _adsLB->setText(text);
    // Example with a 375-point screen and a 30-point space: the phone label starts at 245 in edit
    // mode and at 185 otherwise.
    double phoneX = edit ? w - _space - kPhoneWidth : w - 3 * _space - kPhoneWidth;
    _phoneLB->setFrame({phoneX, _nameLB->frame().y(), kPhoneWidth, _nameLB->frame().height()});
    // Outside edit mode the default mark is cleared even for the default address, and the line and
    // the buttons are hidden.
    _normalAdsBT->setSelected(edit && _sourceDic["is_default"].boolValue());
    for (const auto& view : std::initializer_list<std::shared_ptr<kit::View>>{_line, _normalAdsBT, _editBT, _deleteBT}) {
        view->setHidden(!edit);
    }
    // The address is measured at the width from the left space to the phone label's right edge,
    // and the result is capped at two lines' height.
    double h = Utility::getTextString(&text, labelFont(), static_cast<float>(_phoneLB->frame().maxX() - _space)).height;
    _adsLB->setFrame({_space, _nameLB->frame().maxY() + _space, w - 2 * _space, std::min(h, kLongestAddress)});
    _line->setFrame({0, _adsLB->frame().maxY() + _space, w, 0.5});
    layOutButtons();
}

void AddressTableViewCell::layOutButtons() {
    const double r = ratio();
    const double w = kit::Screen::main().width();
    // The button row starts right under the separator and is one mark height tall; edit and delete
    // are squares of that height, delete 50 scaled points from the right edge and edit directly to
    // its left.
    _normalAdsBT->setFrame({_space, _line->frame().maxY(), 100, kMarkHeight * r});
    double b = _normalAdsBT->frame().height();
    _deleteBT->setFrame({w - b - 50 * r, _normalAdsBT->frame().y(), b, b});
    _editBT->setFrame({_deleteBT->frame().x() - b, _normalAdsBT->frame().y(), b, b});
}

void AddressTableViewCell::normalClick() {
    // Each tap passes the address the cell was last configured with; with no live delegate the tap
    // does nothing.
    if (auto delegate = _delegate.lock()) delegate->normalDic(*this, _sourceDic);
}

void AddressTableViewCell::editClick() {
    if (auto delegate = _delegate.lock()) delegate->editDic(*this, _sourceDic);
}

// The id is kept when the alert opens: a reload meanwhile may give the row another address.
void AddressTableViewCell::deleteClick() {
    _deletingID = _sourceDic["address_id"].stringValue();
    auto alert = kit::make<kit::AlertView>(std::string("温馨提示"), "您确定要删掉此收货地址",
                                           std::static_pointer_cast<AddressTableViewCell>(shared_from_this()),
                                           std::string("取消"), std::vector<std::string>{"确定"});
    alert->show();
}

void AddressTableViewCell::alertViewClickedButtonAtIndex(kit::AlertView&, int buttonIndex) {
    // Only button index 1 deletes, and it sends the id saved by deleteClick rather than the cell's
    // current address.
    if (buttonIndex != 1) return;
    if (auto delegate = _delegate.lock()) delegate->deleteID(*this, _deletingID);
}

}  // namespace kelvora
