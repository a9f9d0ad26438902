#pragma once
// SABaseClassFrame: the geometry of a category row, computed once from its model: the picture
// (the full width, 248 design points high) and under it the sub-category titles flowing in rows
// (30 design points from the edges, 90 between titles, 44 between rows and around them).

#include <memory>
#include <vector>

#include "kit/ui/Geometry.h"

namespace kelvora {

class ClassModel;

class SABaseClassFrame {
public:
    void setStatus(std::shared_ptr<ClassModel> status);
    const std::shared_ptr<ClassModel>& status() const { return _status; }

    const kit::Rect& coverRect() const { return _coverRect; }
    // Where the category's name stands over the picture.
    const kit::Rect& nameRect() const { return _coverRect; }
    const std::vector<kit::Rect>& gcRectArr() const { return _gcRectArr; }
    double cellHeight() const { return _cellHeight; }

private:
    std::shared_ptr<ClassModel> _status;
    kit::Rect _coverRect;
    std::vector<kit::Rect> _gcRectArr;
    double _cellHeight = 0;
};

}  // namespace kelvora
