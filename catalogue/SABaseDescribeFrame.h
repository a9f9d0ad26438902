#pragma once
// The layout of one description parameter: the key on the left, the value wrapping beside it.

#include <memory>

#include "catalogue/DescribeModel.h"
#include "kit/ui/Geometry.h"

namespace kelvora {

class SABaseDescribeFrame {
public:
    void setStauts(std::shared_ptr<DescribeModel> stauts);
    const std::shared_ptr<DescribeModel>& stauts() const { return _stauts; }
    kit::Rect keyRect() const { return _keyRect; }
    kit::Rect valueRect() const { return _valueRect; }
    double cellHeight() const { return _cellHeight; }

private:
    std::shared_ptr<DescribeModel> _stauts;
    kit::Rect _keyRect;
    kit::Rect _valueRect;
    double _cellHeight = 0;
};

}  // namespace kelvora
