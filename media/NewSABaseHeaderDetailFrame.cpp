/*
 * Computes every rectangle of the video page's header row in one pass when setStatus receives a
 * model. Each part is stacked below the previous one at the left margin, and the pass ends with
 * the row height. The picture side and gap are static, so the cell lays its grid out with the same
 * numbers.
 */
#include "media/NewSABaseHeaderDetailFrame.h"

#include "core/AppDelegate.h"
#include "core/Palette.h"
#include "core/Utility.h"
#include "kit/ui/Screen.h"

namespace kelvora {

namespace {

constexpr const char* kMeasuredHeading = "视频相关";  // every heading is as high as this one line
constexpr double kPlaySide = 54;

double textHeight(const std::string& text, double size, double width) {
    return Utility::getTextString(&text, Palette::font(size), static_cast<float>(width)).height;
}

// Descriptions are measured as they are shown: spaced letters and lines.
double spacedTextHeight(const std::string& text, double width) {
    kit::Font font = Palette::font(15);
    kit::AttributedString spaced = Utility::getAttributedString(&text, font, 1, 5);
    return Utility::getTextString(&text, font, static_cast<float>(width), &spaced).height;
}

// Every part starts at the 30-point scaled left margin, gap points below the bottom of the part
// above.
kit::Rect below(const kit::Rect& above, double gap, double width, double height) {
    return kit::Rect{30 * ratio(), above.maxY() + gap, width, height};
}

}  // namespace

// The content width leaves the 30-point scaled margin on both sides.
NewSABaseHeaderDetailFrame::NewSABaseHeaderDetailFrame()
    : _contentWidth(kit::Screen::main().width() - 60 * ratio()) {}

// Two margins and two gaps make 90 scaled points, so three sides plus two gaps exactly fill the
// content width.
double NewSABaseHeaderDetailFrame::pictureSide() { return (kit::Screen::main().width() - 90 * ratio()) / 3; }

double NewSABaseHeaderDetailFrame::pictureGap() { return 15 * ratio(); }

void NewSABaseHeaderDetailFrame::setStatus(std::shared_ptr<NewHeaderDetailModel> status) {
    _status = std::move(status);
    // A null model clears the status but leaves the previous rectangles and height in place.
    if (!_status) return;
    double r = ratio();
    double cw = _contentWidth;
    _Pcount = static_cast<long>(_status->smallPs.count());
    _imageRect = kit::Rect{0, 0, kit::Screen::main().width(), 400 * r};
    _titleRect = below(_imageRect, 34 * r, cw, textHeight(_status->title, 18, cw));
    _contentRect = below(_titleRect, 40 * r, cw, spacedTextHeight(_status->content, cw));
    _playRect = kit::Rect{(_imageRect.width() - kPlaySide) / 2, (_imageRect.height() - kPlaySide) / 2, kPlaySide,
                          kPlaySide};
    double heading = textHeight(kMeasuredHeading, 17, cw);
    _labelRect = below(_contentRect, 80 * r, cw, heading);
    // Rows round up: 4 pictures give (4 - 1) / 3 + 1 = 2 rows, so the grid is one gap plus two
    // sides high.
    long rows = _Pcount == 0 ? 0 : (_Pcount - 1) / 3 + 1;
    double pictures = rows == 0 ? 0 : pictureGap() + pictureSide() * static_cast<double>(rows);
    _goodsRect = below(_labelRect, 48 * r, cw, pictures);
    _brandRect = below(_goodsRect, 80 * r, cw, heading);
    _brandContentRect = below(_brandRect, 46 * r, cw, spacedTextHeight(_status->brandContent, cw));
    kit::Rect last = _brandContentRect;
    // Without a comments heading this rectangle stays empty and the row ends below the brand text.
    _brandCommentRect = kit::Rect{};
    if (!_status->goodsCommnet.empty()) {
        _brandCommentRect = below(_brandContentRect, 80 * r, cw, heading);
        last = _brandCommentRect;
    }
    _cellHeight = last.maxY() + 30 * r;
}

}  // namespace kelvora
