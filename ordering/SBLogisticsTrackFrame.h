#pragma once
// SBLogisticsTrackFrame: the geometry of one step row of the tracking screen, computed once when
// the step is set: the text and the time in the right column, the dot or the icon in the left
// margin near the top, the closing line, and the row's height.

#include <memory>

#include "kit/ui/Geometry.h"
#include "ordering/LogisticsTrackModel.h"

namespace kelvora {

class SBLogisticsTrackFrame {
public:
    void setStatus(std::shared_ptr<LogisticsTrackModel> status);
    const std::shared_ptr<LogisticsTrackModel>& status() const { return _status; }

    kit::Rect titleRect() const { return _titleRect; }
    kit::Rect timeRect() const { return _timeRect; }
    kit::Rect pointRect() const { return _pointRect; }
    kit::Rect lineRect() const { return _lineRect; }
    kit::Rect iconRect() const { return _iconRect; }
    double cellHeight() const { return _cellHeight; }

private:
    std::shared_ptr<LogisticsTrackModel> _status;
    kit::Rect _titleRect, _timeRect, _pointRect, _lineRect, _iconRect;
    double _cellHeight = 0;
};

}  // namespace kelvora
