/*
 * Computes every rectangle of a theme activity card when its model is set. The date band spans the
 * cell, and the card itself is placed by _bottomRect under it. All other rectangles are in the
 * card's own coordinates, stacked downward from the picture. The description is measured with
 * contentFontSize inside the card's inner margins.
 */
#include "catalogue/SBThemeActivitiesFrame.h"

#include "core/AppDelegate.h"
#include "core/Palette.h"
#include "core/Utility.h"
#include "kit/ui/Screen.h"

namespace kelvora {

void SBThemeActivitiesFrame::setStatus(std::shared_ptr<ThemeActivitiesModel> status) {
    _status = std::move(status);
    const double r = ratio();
    const double W = kit::Screen::main().width();
    const double m = 30 * r;  // the card's side margin
    const double p = 20 * r;  // the inner margin
    const double cardWidth = W - 2 * m;

    _timeRect = kit::Rect(0, 0, W, 72 * r);
    _coverRect = kit::Rect(0, 0, cardWidth, 356 * r);
    // The title band overlaps the foot of the picture. Its y is 356 - 88 = 268 design points,
    // scaled.
    _titleRect = kit::Rect(0, 356 * r - 88 * r, cardWidth, 88 * r);
    // A null model is treated like an empty description.
    std::string content = _status ? _status->content : std::string();
    kit::Size text;  // no description: no room for it
    if (!content.empty()) {
        text = Utility::getTextString(&content, Palette::font(contentFontSize), static_cast<float>(cardWidth - 2 * p));
    }
    _contentRect = kit::Rect(p, _coverRect.maxY() + p, text.width, text.height);
    _lineRect = kit::Rect(0, _contentRect.maxY() + p, cardWidth, 0.5);
    _labelRect = kit::Rect(p, _lineRect.maxY(), cardWidth - 2 * p, 70 * r);
    // The arrow is 7 points wide, unscaled, set in from the card's right edge by the inner margin,
    // and as tall as the prompt row.
    _arrowRect = kit::Rect(cardWidth - p - 7, _labelRect.y(), 7, _labelRect.height());
    // The card's height is the arrow's bottom, the lowest card-local edge. Its origin sits just
    // under the date band.
    _bottomRect = kit::Rect(m, _timeRect.maxY(), cardWidth, _arrowRect.maxY());
    _cellHeight = _bottomRect.maxY();
}

}  // namespace kelvora
