/*
 * Implements the form row's text field. didCreate builds a field that spans the row less 15 points
 * on each side, and makes the cell its delegate. The field's callbacks forward begin, change, end
 * and return to the form's delegate with the stored index path.
 */
#include "ordering/TFDefaultsTableViewCell.h"

#include "core/AppDelegate.h"
#include "core/Palette.h"
#include "kit/ui/Make.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Utf16.h"

namespace kelvora {

void TFDefaultsTableViewCell::didCreate() {
    kit::TableViewCell::didCreate();
    const double w = kit::Screen::main().width();
    _contentTF = kit::make<kit::TextField>(kit::Rect{15, 0, w - 30, 100 * ratio()});
    _contentTF->setFont(Palette::font(14));
    _contentTF->setTextColor(Palette::grey02());
    _contentTF->setReturnKeyType(kit::ReturnKeyType::Done);
    _contentTF->setDelegate(std::static_pointer_cast<TFDefaultsTableViewCell>(shared_from_this()));
    contentView()->addSubview(_contentTF);
}

bool TFDefaultsTableViewCell::textFieldShouldBeginEditing(kit::TextField& field) {
    // A picker row returns false, so the field never starts editing. textFieldDidBeginEditing then
    // never fires, and the form hears startEditing only once.
    if (!_picksItsInput) return true;
    if (auto delegate = _delegate.lock()) delegate->startEditing(field, _indexPath);
    return false;
}

void TFDefaultsTableViewCell::textFieldDidBeginEditing(kit::TextField& field) {
    if (auto delegate = _delegate.lock()) delegate->startEditing(field, _indexPath);
}

bool TFDefaultsTableViewCell::textFieldShouldChangeCharacters(kit::TextField& field, kit::TextRange range,
                                                              const std::string& replacement) {
    std::string after = kit::utf16::replace(field.text(), range.location, range.length, replacement);
    // When the edited text reaches the limit, it is cut to inputMax units and set directly, and
    // the edit is refused. With inputMax 11, a result of 11 or more units becomes its first 11.
    // The form gets no changeEditing call for that edit.
    if (_inputMax > 0 && kit::utf16::length(after) >= static_cast<std::size_t>(_inputMax)) {
        field.setText(kit::utf16::substring(after, 0, static_cast<std::size_t>(_inputMax)));
        return false;
    }
    if (auto delegate = _delegate.lock()) delegate->changeEditing(after, _indexPath);
    return true;
}

void TFDefaultsTableViewCell::textFieldDidEndEditing(kit::TextField& field) {
    if (auto delegate = _delegate.lock()) delegate->stopEditing(field, _indexPath);
}

bool TFDefaultsTableViewCell::textFieldShouldReturn(kit::TextField& field) {
    if (auto delegate = _delegate.lock()) delegate->shouldReturn(field, _indexPath);
    // The keyboard is dismissed whether or not a delegate is still alive.
    field.resignFirstResponder();
    return true;
}

}  // namespace kelvora
