/*
 * Computes the detail header's geometry once per model: a cover as wide as the screen, a
 * fixed-size play button centred on it, then the title, description and prompt line stacked at the
 * left margin, and the row height under them.
 */
#include "media/SABaseHeaderDetailFrame.h"

#include "core/AppDelegate.h"
#include "kit/ui/Screen.h"
#include "media/DetailText.h"

namespace kelvora {

namespace {

constexpr const char* kMeasuredPrompt = "视频相关";  // the prompt line is as high as this one line
constexpr double kPlaySide = 54;

}  // namespace

// The text width is fixed when the frame is made: the screen width less 30 ratio units on each
// side.
SABaseHeaderDetailFrame::SABaseHeaderDetailFrame() : _contentWidth(kit::Screen::main().width() - 60 * ratio()) {}

void SABaseHeaderDetailFrame::setStatus(std::shared_ptr<HeaderDetailModel> status) {
    _status = std::move(status);
    // A null model is stored, but the rects and the height keep the values of the previous model.
    if (!_status) return;
    double r = ratio();
    double w = _contentWidth;
    _imageRect = kit::Rect{0, 0, kit::Screen::main().width(), 400 * r};
    _titleRect = kit::Rect{30 * r, _imageRect.maxY() + 34 * r, w, DetailText::size(_status->title, 18, w).height};
    _contentRect = kit::Rect{_titleRect.minX(), _titleRect.maxY() + 40 * r, w,
                             DetailText::paragraphSize(_status->content, w).height};
    // For example, with a 375-wide screen and ratio 0.5 the cover is 375×200, so the 54-point
    // button sits at (160.5, 73).
    _playRect = kit::Rect{(_imageRect.width() - kPlaySide) / 2, (_imageRect.height() - kPlaySide) / 2, kPlaySide,
                          kPlaySide};
    _labelRect = kit::Rect{_titleRect.minX(), _contentRect.maxY() + 80 * r, w,
                           DetailText::size(kMeasuredPrompt, 17, w).height};
    _cellHeight = _labelRect.maxY() + 30 * r;
}

}  // namespace kelvora
