#pragma once
// SBThemeActivitiesFrame: the layout of one theme activity card, worked out once when its model
// is set: the date above, then the card (picture with the title band across its foot, the
// description as high as its text, a hairline, the prompt with its arrow).

#include <memory>

#include "catalogue/ThemeActivitiesModel.h"
#include "kit/ui/Geometry.h"

namespace kelvora {

class SBThemeActivitiesFrame {
public:
    static constexpr double contentFontSize = 14;

    const std::shared_ptr<ThemeActivitiesModel>& status() const { return _status; }
    void setStatus(std::shared_ptr<ThemeActivitiesModel> status);

    // The date in the cell; the card in the cell; everything else in the card.
    const kit::Rect& timeRect() const { return _timeRect; }
    const kit::Rect& bottomRect() const { return _bottomRect; }
    const kit::Rect& coverRect() const { return _coverRect; }
    const kit::Rect& titleRect() const { return _titleRect; }
    const kit::Rect& contentRect() const { return _contentRect; }
    const kit::Rect& lineRect() const { return _lineRect; }
    const kit::Rect& labelRect() const { return _labelRect; }
    const kit::Rect& arrowRect() const { return _arrowRect; }
    double cellHeight() const { return _cellHeight; }

private:
    std::shared_ptr<ThemeActivitiesModel> _status;
    kit::Rect _timeRect;
    kit::Rect _bottomRect;
    kit::Rect _coverRect;
    kit::Rect _titleRect;
    kit::Rect _contentRect;
    kit::Rect _lineRect;
    kit::Rect _labelRect;
    kit::Rect _arrowRect;
    double _cellHeight = 0;
};

}  // namespace kelvora
