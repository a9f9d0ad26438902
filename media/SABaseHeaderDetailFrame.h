#pragma once
// SABaseHeaderDetailFrame: the geometry of the detail header, computed once when its model is
// given: the cover across the screen, the play button in its middle, the title, the text and the
// prompt line, and the row's height. The prompt line is always as high as one line of "视频相关".

#include <memory>

#include "kit/ui/Geometry.h"
#include "media/HeaderDetailModel.h"

namespace kelvora {

class SABaseHeaderDetailFrame {
public:
    SABaseHeaderDetailFrame();

    void setStatus(std::shared_ptr<HeaderDetailModel> status);
    const std::shared_ptr<HeaderDetailModel>& status() const { return _status; }

    double contentWidth() const { return _contentWidth; }
    kit::Rect imageRect() const { return _imageRect; }
    kit::Rect titleRect() const { return _titleRect; }
    kit::Rect contentRect() const { return _contentRect; }
    kit::Rect playRect() const { return _playRect; }
    kit::Rect labelRect() const { return _labelRect; }
    double cellHeight() const { return _cellHeight; }

private:
    double _contentWidth;
    std::shared_ptr<HeaderDetailModel> _status;
    kit::Rect _imageRect;
    kit::Rect _titleRect;
    kit::Rect _contentRect;
    kit::Rect _playRect;
    kit::Rect _labelRect;
    double _cellHeight = 0;
};

}  // namespace kelvora
