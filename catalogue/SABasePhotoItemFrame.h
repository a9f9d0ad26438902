#pragma once
// The layout of one row of the picture-and-text tab: a text measured within the screen's width,
// or a picture filling the width with its own aspect ratio.

#include <memory>

#include "catalogue/PhotoItmes.h"
#include "kit/ui/Geometry.h"

namespace kelvora {

class SABasePhotoItemFrame {
public:
    void setStatus(std::shared_ptr<PhotoItmes> status);
    const std::shared_ptr<PhotoItmes>& status() const { return _status; }
    kit::Rect objectRect() const { return _objectRect; }
    double cellHeight() const { return _cellHeight; }

private:
    std::shared_ptr<PhotoItmes> _status;
    kit::Rect _objectRect;
    double _cellHeight = 0;
};

}  // namespace kelvora
