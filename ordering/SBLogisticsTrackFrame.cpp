/*
 * Lays out one tracking step when its model is set, and the model must not be null because its
 * title and time are read at once. Title and time stack in a right column with gaps of s. The
 * marker sits centred in the left margin. A half-point rule closes the row, and its bottom is the
 * row height.
 */
#include "ordering/SBLogisticsTrackFrame.h"

#include "core/AppDelegate.h"
#include "core/Palette.h"
#include "core/Utility.h"
#include "kit/ui/Screen.h"

namespace kelvora {

void SBLogisticsTrackFrame::setStatus(std::shared_ptr<LogisticsTrackModel> status) {
    _status = std::move(status);
    const double s = 30 * ratio();
    const double screenWidth = kit::Screen::main().width();
    // With a scale of 0.5 on a 375-point screen, s is 15, left is 39 and the text width is 321.
    const double left = 2 * s + 9;
    const float width = static_cast<float>(screenWidth - left - s);
    double titleHeight = Utility::getTextString(&_status->title, Palette::font(15), width).height;
    _titleRect = {left, s, width, titleHeight};
    double timeHeight = Utility::getTextString(&_status->time, Palette::font(14), width).height;
    _timeRect = {left, _titleRect.maxY() + s, width, timeHeight};
    _lineRect = {left, _timeRect.maxY() + s, screenWidth - left, 0.5};
    _pointRect = {(left - 5) / 2, s + timeHeight / 2, 5, 5};
    _iconRect = {(left - 9) / 2, s + (timeHeight - 7) / 2, 9, 12};
    _cellHeight = _lineRect.maxY();
}

}  // namespace kelvora
