/*
 * Builds the page-dot row. setPageNum makes as many dot buttons as fit across the screen, styles
 * them with the two images and centres the control. setCurrentPage then moves the selection and
 * slides the window of pages the dots stand for, keeping _firstDotPage and _currentPage in step.
 */
#include "core/ZTPageControl.h"

#include <algorithm>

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

// On a 320-point screen, (320 - 9) / 15 = 20.7 truncates to 20, plus 1 gives 21 dots. A screen
// narrower than one dot still gets one.
long ZTPageControl::dotCapacity() {
    double width = kit::Screen::main().width();
    return width < dotSide ? 1 : static_cast<long>((width - dotSide) / dotPitch) + 1;
}

void ZTPageControl::setPageNum(long count) {
    _pageNum = std::max(0L, count);
    _currentPage = 0;
    _firstDotPage = 0;
    for (const auto& dot : dots()) dot->removeFromSuperview();
    long shown = std::min(_pageNum, dotCapacity());
    for (long i = 0; i < shown; ++i) {
        auto dot = kit::make<kit::Button>(kit::Rect{dotPitch * i, 0, dotSide, dotSide});
        if (!_normalImage.isNull()) {
            dot->setImage(_normalImage);
            dot->setImage(_selectImage, kit::ControlState::Selected);
        }
        dot->setSelected(i == 0);
        addSubview(dot);
    }
    // Five dots span 15 * 4 + 9 = 69 points.
    double rowWidth = shown < 1 ? 0 : dotPitch * static_cast<double>(shown - 1) + dotSide;
    kit::Rect frame = this->frame();
    frame.origin.x = (kit::Screen::main().width() - rowWidth) / 2;
    frame.size.width = rowWidth;
    setFrame(frame);
}

void ZTPageControl::setCurrentPage(long index) {
    if (index == _currentPage || index < 0 || index >= _pageNum) return;
    auto buttons = dots();
    auto shown = static_cast<long>(buttons.size());
    long first = _firstDotPage;
    if (index < first) first = index;
    // With 21 dots over pages 0-20, selecting page 25 moves first to 25 - 21 + 1 = 5, so the last
    // dot stands for page 25.
    if (index >= first + shown) first = index - shown + 1;
    // With no dots, shown is 0 and index - first comes out -1, so nothing is selected.
    if (index - first < 0 || index - first >= shown) return;
    for (const auto& dot : buttons) dot->setSelected(false);  // also when the dots were changed by hand
    buttons[static_cast<std::size_t>(index - first)]->setSelected(true);
    _firstDotPage = first;
    _currentPage = index;
}

}  // namespace kelvora
