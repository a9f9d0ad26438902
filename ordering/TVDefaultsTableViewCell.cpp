#include "ordering/TVDefaultsTableViewCell.h"

#include "core/AppDelegate.h"
#include "core/Palette.h"
#include "kit/ui/Make.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Utf16.h"

namespace kelvora {

namespace {

std::string trimmed(const std::string& text) {
    const char* blanks = " \t\r\n";
    std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace

void TVDefaultsTableViewCell::didCreate() {
    kit::TableViewCell::didCreate();
    const double w = kit::Screen::main().width();
    _contentTV = kit::make<kit::PlaceholderTextView>(kit::Rect{10, 0, w - 20, 182 * ratio()});
    _contentTV->setFont(Palette::font(14));
    _contentTV->setTextColor(Palette::grey02());
    _contentTV->setPlaceholder("详细地址：");
    _contentTV->setReturnKeyType(kit::ReturnKeyType::Done);
    _contentTV->setDelegate(std::static_pointer_cast<TVDefaultsTableViewCell>(shared_from_this()));
    contentView()->addSubview(_contentTV);
}

void TVDefaultsTableViewCell::textViewDidBeginEditing(kit::TextView& textView) {
    textView.setText(trimmed(textView.text()));
    if (auto delegate = _delegate.lock()) delegate->startEditing(textView, _indexPath);
}

bool TVDefaultsTableViewCell::textViewShouldChangeText(kit::TextView& textView, kit::TextRange range,
                                                       const std::string& replacement) {
    if (replacement == "\n") {
        if (auto delegate = _delegate.lock()) delegate->shouldReturn(textView, _indexPath);
        textView.resignFirstResponder();
        return false;
    }
    std::string after = kit::utf16::replace(textView.text(), range.location, range.length, replacement);
    return kit::utf16::length(after) <= longestText;
}

void TVDefaultsTableViewCell::textViewDidChange(kit::TextView& textView) {
    if (kit::utf16::length(textView.text()) > longestText) {
        textView.setText(kit::utf16::substring(textView.text(), 0, longestText));
    }
    if (auto delegate = _delegate.lock()) delegate->changeEditing(textView.text(), _indexPath);
}

void TVDefaultsTableViewCell::textViewDidEndEditing(kit::TextView& textView) {
    if (auto delegate = _delegate.lock()) delegate->stopEditing(textView, _indexPath);
}

}  // namespace kelvora
