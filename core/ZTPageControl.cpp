#include "core/ZTPageControl.h"

#include "kit/ui/Screen.h"

namespace kelvora {

ZTPageControl::ZTPageControl(kit::Rect frame) : View(frame) {}

std::vector<std::shared_ptr<kit::Button>> ZTPageControl::dots() const {
    std::vector<std::shared_ptr<kit::Button>> buttons;
    for (const auto& view : subviews()) {
        if (auto button = std::dynamic_pointer_cast<kit::Button>(view)) buttons.push_back(button);
    }
    return buttons;
}

void ZTPageControl::setPageNum(long count) {
    _pageNum = count;
    _currentPage = 0;
    for (const auto& dot : dots()) dot->removeFromSuperview();
    for (long i = 0; i < count; ++i) {
        auto dot = kit::make<kit::Button>(kit::Rect{dotPitch * i, 0, dotSide, dotSide});
        if (!_normalImage.isNull()) {
            dot->setImage(_normalImage);
            dot->setImage(_selectImage, kit::ControlState::Selected);
        }
        dot->setSelected(i == 0);
        addSubview(dot);
    }
    double rowWidth = count < 1 ? 0 : dotPitch * (count - 1) + dotSide;
    kit::Rect frame = this->frame();
    frame.origin.x = (kit::Screen::main().width() - rowWidth) / 2;
    frame.size.width = rowWidth;
    setFrame(frame);
}

void ZTPageControl::setCurrentPage(long index) {
    if (index == _currentPage) return;
    auto buttons = dots();
    if (index < 0 || index >= static_cast<long>(buttons.size())) return;
    for (const auto& dot : buttons) dot->setSelected(false);  // also when the dots were changed by hand
    buttons[index]->setSelected(true);
    _currentPage = index;
}

}  // namespace kelvora
