/*
 * Shows one title button per item string in a four-column grid and passes a tap on to the handler
 * as index and title; every change to the items rebuilds all buttons, so each button's captured
 * index matches _items.
 */
#include "kit/services/ChatPluginBoard.h"

namespace kit {
namespace {

constexpr int kPerRow = 4;
constexpr double kItemSize = 60;

}  // namespace

ChatPluginBoard::ChatPluginBoard(Rect frame) : View(frame) {
    setBackgroundColor(Color::fromWhite(0.93));
}

// The buttons are built here and not in the constructor, because weak_from_this is empty until a
// shared_ptr owns the view.
void ChatPluginBoard::didCreate() { rebuild(); }

void ChatPluginBoard::removeItemAtIndex(int index) {
    if (index < 0 || index >= static_cast<int>(_items.size())) return;
    _items.erase(_items.begin() + index);
    rebuild();
}

void ChatPluginBoard::rebuild() {
    for (const auto& button : _buttons) button->removeFromSuperview();
    _buttons.clear();
    std::weak_ptr<View> weakSelf = weak_from_this();
    for (int i = 0; i < static_cast<int>(_items.size()); ++i) {
        auto button = make<Button>();
        button->setTitle(_items[i]);
        button->setTitleColor(Color::fromWhite(0.4));
        button->addAction([weakSelf, i](Control&) {
            auto self = std::static_pointer_cast<ChatPluginBoard>(weakSelf.lock());
            if (self && self->_onItem) self->_onItem(i, self->_items[i]);
        }, ControlEvent::TouchUpInside);
        addSubview(button);
        _buttons.push_back(button);
    }
    setNeedsLayout();
}

void ChatPluginBoard::layoutSubviews() {
    // The free width is split into five equal gaps. At width 320 the gap is (320 - 240) / 5 = 16,
    // so item 5 (column 1, row 1) sits at x 92, y 90.
    double gap = (bounds().width() - kPerRow * kItemSize) / (kPerRow + 1);
    for (std::size_t i = 0; i < _buttons.size(); ++i) {
        double column = static_cast<double>(i % kPerRow);
        double row = static_cast<double>(i / kPerRow);
        _buttons[i]->setFrame({gap + column * (kItemSize + gap), 15 + row * (kItemSize + 15), kItemSize, kItemSize});
    }
}

}  // namespace kit
