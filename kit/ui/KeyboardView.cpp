/*
 * Builds the keys afresh on each call from Keyboard::frame() and the first responder's keyboard
 * and return key types. Hit tests, label lookups and presses therefore all see the current layout.
 * Touches only track the pressed label. touchesEnded looks the key up again, and press sends its
 * text or action to the first responder.
 */
#include "kit/ui/KeyboardView.h"

#include <algorithm>
#include <array>

#include "kit/ui/Keyboard.h"
#include "kit/ui/Window.h"

namespace kit {
namespace {

constexpr double kGap = 6;
constexpr int kRows = 4;

const std::array<std::string, 3> kLetterRows = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
const std::array<std::vector<std::string>, 3> kSymbolRows = {{
    {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"},
    {"-", "/", ":", ";", "(", ")", "¥", "&", "@", "\""},
    {".", ",", "?", "!", "'"},
}};

bool isNumberPad(KeyboardType type) {
    return type == KeyboardType::NumberPad || type == KeyboardType::PhonePad || type == KeyboardType::DecimalPad;
}

std::string upper(const std::string& letter) {
    // Anything other than a single lowercase ASCII letter is returned unchanged.
    if (letter.size() == 1 && letter[0] >= 'a' && letter[0] <= 'z') return std::string(1, char(letter[0] - 'a' + 'A'));
    return letter;
}

// One row of equal keys centred in the keyboard's width.
void addRow(std::vector<KeyboardView::Key>& keys, const std::vector<std::string>& labels, double keyWidth,
            double keyHeight, const Rect& frame, double y) {
    // A ten-key row spans the width less the edge gaps. Shorter rows are centred: 9 letters in 320
    // points span 276.6 and start 21.7 in.
    double rowWidth = labels.size() * keyWidth + (labels.size() - 1) * kGap;
    double x = frame.x() + (frame.width() - rowWidth) / 2;
    for (const auto& label : labels) {
        keys.push_back({Rect{x, y, keyWidth, keyHeight}, label, KeyboardView::Action::Character, label});
        x += keyWidth + kGap;
    }
}

}  // namespace

KeyboardView::KeyboardView(Window& window) : _window(window) {}

// Google, Yahoo and Search share one label, and any type not listed gets the default label.
std::string KeyboardView::returnLabel(ReturnKeyType type) {
    switch (type) {
    case ReturnKeyType::Go: return "前往";
    case ReturnKeyType::Google:
    case ReturnKeyType::Yahoo:
    case ReturnKeyType::Search: return "搜索";
    case ReturnKeyType::Join: return "加入";
    case ReturnKeyType::Next: return "下一项";
    case ReturnKeyType::Route: return "路线";
    case ReturnKeyType::Send: return "发送";
    case ReturnKeyType::Done: return "完成";
    case ReturnKeyType::EmergencyCall: return "紧急呼救";
    default: return "换行";
    }
}

// Only a first responder that is a text input counts. Otherwise keys() is empty and press does
// nothing.
Responder* KeyboardView::input() const {
    View* responder = _window.firstResponderPointer();
    return responder && responder->isTextInput() ? responder : nullptr;
}

void KeyboardView::reset() {
    Responder* editing = input();
    // A NumbersAndPunctuation input opens on the symbols page, and every other type opens on
    // letters.
    _page = editing && editing->keyboardType() == KeyboardType::NumbersAndPunctuation ? Page::Symbols : Page::Letters;
    _shifted = false;
    _pressed.clear();
}

std::vector<KeyboardView::Key> KeyboardView::keys() const {
    Responder* editing = input();
    // There are no keys unless a text input is editing and the keyboard is up over this window.
    if (!editing || !Keyboard::isShownOn(_window)) return {};
    Rect frame = Keyboard::frame();
    // The pads use the grid layout and ignore the return key type.
    if (isNumberPad(editing->keyboardType())) return numberPadKeys(frame, editing->keyboardType());
    return letterKeys(frame, editing->returnKeyType());
}

// The phone's layout: three rows of letters (shift and backspace beside the third) or of digits
// and signs, and a bottom row with the page key, the space bar and the return key.
std::vector<KeyboardView::Key> KeyboardView::letterKeys(const Rect& frame, ReturnKeyType returnType) const {
    std::vector<Key> keys;
    // Ten keys and eleven gaps fill the width: in 320 points each key is (320 - 66) / 10 = 25.4.
    double keyWidth = (frame.width() - kGap * 11) / 10;
    // Four rows and five gaps share the height: 216 gives (216 - 30) / 4 = 46.5 per key.
    double keyHeight = (frame.height() - kGap * (kRows + 1)) / kRows;
    auto rowY = [&](int row) { return frame.y() + kGap + row * (keyHeight + kGap); };
    for (int row = 0; row < 3; ++row) {
        std::vector<std::string> labels;
        if (_page == Page::Symbols) {
            labels = kSymbolRows[row];
        } else {
            for (char letter : kLetterRows[row]) labels.push_back(_shifted ? upper({letter}) : std::string(1, letter));
        }
        addRow(keys, labels, keyWidth, keyHeight, frame, rowY(row));
    }
    double sideWidth = keyWidth * 1.4;
    // Shift appears only on the letters page. Backspace appears on both pages, in the third row's
    // right margin.
    if (_page == Page::Letters)
        keys.push_back({Rect{frame.x() + kGap, rowY(2), sideWidth, keyHeight}, "⇧", Action::Shift, ""});
    keys.push_back({Rect{frame.maxX() - kGap - sideWidth, rowY(2), sideWidth, keyHeight}, "⌫", Action::Backspace, ""});

    double wide = keyWidth * 2 + kGap;
    double y = rowY(3);
    keys.push_back({Rect{frame.x() + kGap, y, wide, keyHeight}, _page == Page::Letters ? "123" : "ABC", Action::Page, ""});
    double returnWidth = wide * 1.25;
    // Space fills what is left between the page key and return. In 320 points wide is 56.8 and
    // return is 71 wide at x 243, so space starts at 68.8 and is 168.2 wide.
    double spaceX = frame.x() + kGap * 2 + wide;
    double returnX = frame.maxX() - kGap - returnWidth;
    keys.push_back({Rect{spaceX, y, returnX - kGap - spaceX, keyHeight}, "空格", Action::Space, " "});
    keys.push_back({Rect{returnX, y, returnWidth, keyHeight}, returnLabel(returnType), Action::Return, ""});
    return keys;
}

// Digits three to a row; the key left of 0 types what the pad's kind adds (none on a plain
// number pad, which has no return key either, as on the phone). A column on the right holds the
// key that puts the pad away, inside the pad, so it covers nothing of the screen.
std::vector<KeyboardView::Key> KeyboardView::numberPadKeys(const Rect& frame, KeyboardType type) const {
    std::vector<Key> keys;
    constexpr int kColumns = 4;
    // Four equal columns: in 320 points each key is (320 - 30) / 4 = 72.5.
    double keyWidth = (frame.width() - kGap * (kColumns + 1)) / kColumns;
    double keyHeight = (frame.height() - kGap * (kRows + 1)) / kRows;
    auto place = [&](int row, int column) {
        return Rect{frame.x() + kGap + column * (keyWidth + kGap), frame.y() + kGap + row * (keyHeight + kGap),
                    keyWidth, keyHeight};
    };
    for (int digit = 1; digit <= 9; ++digit) {
        std::string label = std::to_string(digit);
        // Digit d goes to row (d - 1) / 3 and column (d - 1) % 3, so 5 lands in row 1, column 1.
        keys.push_back({place((digit - 1) / 3, (digit - 1) % 3), label, Action::Character, label});
    }
    std::string extra = type == KeyboardType::DecimalPad ? "." : type == KeyboardType::PhonePad ? "+" : "";
    if (!extra.empty()) keys.push_back({place(3, 0), extra, Action::Character, extra});
    keys.push_back({place(3, 1), "0", Action::Character, "0"});
    keys.push_back({place(3, 2), "⌫", Action::Backspace, ""});
    Rect top = place(0, 3), bottom = place(kRows - 1, 3);
    // The dismiss key spans column 3 from the top row's top to the bottom row's bottom.
    keys.push_back({Rect{top.x(), top.y(), keyWidth, bottom.maxY() - top.y()}, dismissLabel, Action::Dismiss, ""});
    return keys;
}

bool KeyboardView::keyAt(Point point, Key& key) const {
    for (const auto& candidate : keys()) {
        if (!candidate.frame.contains(point)) continue;
        key = candidate;
        return true;
    }
    return false;
}

bool KeyboardView::keyLabelled(const std::string& label, Key& key) const {
    // The first match wins. The pad's dismiss key and the Done return key share a label, but they
    // never show in the same layout.
    for (const auto& candidate : keys()) {
        if (candidate.label != label) continue;
        key = candidate;
        return true;
    }
    return false;
}

void KeyboardView::press(const Key& key) {
    // Keeps this view alive until the call ends, even if a callback such as resigning first
    // responder drops other references to it.
    auto keep = shared_from_this();
    Responder* editing = input();
    if (!editing) return;
    switch (key.action) {
    case Action::Character:
        editing->insertText(key.text);
        // Typing a character drops shift, so shift applies to one letter only. Space, backspace
        // and return leave it as it is.
        _shifted = false;
        break;
    case Action::Space: editing->insertText(" "); break;
    case Action::Backspace: editing->deleteBackward(); break;
    case Action::Return: editing->pressReturnKey(); break;
    case Action::Shift: _shifted = !_shifted; break;
    case Action::Page:
        _page = _page == Page::Letters ? Page::Symbols : Page::Letters;
        _shifted = false;
        break;
    case Action::Dismiss: editing->resignFirstResponder(); break;
    }
}

// The keyboard takes its touches itself: nothing passes on up a responder chain.
void KeyboardView::touchesBegan(const TouchPoint& touch) {
    Key key;
    // Only records the label under the finger, for drawing. Nothing is typed until the finger
    // lifts.
    _pressed = keyAt(touch.location, key) ? key.label : "";
}

void KeyboardView::touchesMoved(const TouchPoint& touch) {
    Key key;
    _pressed = keyAt(touch.location, key) ? key.label : "";
}

// A key acts when the finger lifts on it, as on the phone.
void KeyboardView::touchesEnded(const TouchPoint& touch) {
    _pressed.clear();
    Key key;
    // Acts on the key under the lift point, not the key where the touch began. Lifting off every
    // key does nothing.
    if (keyAt(touch.location, key)) press(key);
}

void KeyboardView::touchesCancelled(const TouchPoint&) { _pressed.clear(); }

}  // namespace kit
