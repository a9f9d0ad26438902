#include "ordering/TVDefaultsTableViewCell.h"

#include <algorithm>

#include "core/AppDelegate.h"
#include "core/Palette.h"
#include "kit/ui/Make.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Utf16.h"

namespace kelvora {

namespace {

// The blanks and line breaks of the platform's whitespace-and-newline set: the control blanks,
// the space separators (the ideographic space of a Chinese keyboard among them) and the line and
// paragraph separators.
bool isBlank(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
           c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// The character that starts at byte `at` of UTF-8 text, and its length in bytes (a broken
// sequence counts as one byte that is not a blank).
char32_t characterAt(const std::string& text, std::size_t at, std::size_t& length) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(at);
    length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (at + length > text.size()) length = 1;
    if (length == 1) return lead < 0x80 ? lead : 0xFFFD;
    char32_t c = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) c = c << 6 | (byte(at + i) & 0x3F);
    return c;
}

std::string trimmed(const std::string& text) {
    std::size_t first = 0, end = 0, length = 0;
    bool seen = false;
    for (std::size_t at = 0; at < text.size(); at += length) {
        if (isBlank(characterAt(text, at, length))) continue;
        if (!seen) first = at, seen = true;
        end = at + length;
    }
    return seen ? text.substr(first, end - first) : std::string();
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
    if (kit::utf16::length(after) <= longestText) return true;
    // A paste keeps what fits of it, never half a character; a key beyond the limit is refused.
    std::size_t kept = kit::utf16::length(textView.text()) - std::min(range.length, kit::utf16::length(textView.text()));
    std::string fitting = kit::utf16::substring(replacement, 0, longestText - std::min(kept, longestText));
    if (fitting.empty()) return false;
    textView.setText(kit::utf16::replace(textView.text(), range.location, range.length, fitting));
    textViewDidChange(textView);
    return false;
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
