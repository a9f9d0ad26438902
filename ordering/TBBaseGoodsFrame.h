#pragma once
// TBBaseGoodsFrame: the geometry of one goods row, computed once when the model is set. In
// operation mode (the cart) the picture moves right to make room for the check box. A rectangle
// the computation does not set keeps its earlier value (zero for a new frame), so every row gets
// a new frame.

#include <memory>
#include <vector>

#include "kit/foundation/Value.h"
#include "kit/ui/Geometry.h"
#include "ordering/TBGoodsModel.h"

namespace kelvora {

class TBBaseGoodsFrame {
public:
    using Frames = std::vector<std::shared_ptr<TBBaseGoodsFrame>>;
    // One frame per goods line of the groups ({goods, act}), in order; a group's promotion shows
    // on its first line only. lastActivity, when given, gets the last group's promotion.
    static Frames framesWithGroups(const kit::Value& groups, bool operation, kit::Value* lastActivity = nullptr);
    // One display-mode frame per goods line of an array (an order's lines), in order.
    static Frames framesWithLines(const kit::Value& lines);

    // Set before the model: YES for the cart's rows.
    void setOperation(bool operation) { _operation = operation; }
    bool operation() const { return _operation; }
    void setStatus(std::shared_ptr<TBGoodsModel> status);
    const std::shared_ptr<TBGoodsModel>& status() const { return _status; }

    kit::Rect activityInfoRect() const { return _activityInfoRect; }
    kit::Rect selectRect() const { return _selectRect; }
    kit::Rect imageRect() const { return _imageRect; }
    kit::Rect imageButtonRect() const { return _imageButtonRect; }
    kit::Rect goodTitleRect() const { return _goodTitleRect; }
    kit::Rect goodPriceRect() const { return _goodPriceRect; }
    kit::Rect goodInfoRect() const { return _goodInfoRect; }
    kit::Rect goodNumRect() const { return _goodNumRect; }
    kit::Rect saleRect() const { return _saleRect; }
    kit::Rect limitRect() const { return _limitRect; }
    kit::Rect countingRect() const { return _countingRect; }
    double cellHeight() const { return _cellHeight; }

    // The title's height is capped at two lines of its font.
    static constexpr double longestTitleHeight = 34;

private:
    void layOutTexts(double r, double screenWidth);

    bool _operation = false;
    std::shared_ptr<TBGoodsModel> _status;
    kit::Rect _activityInfoRect, _selectRect, _imageRect, _imageButtonRect, _goodTitleRect, _goodPriceRect,
        _goodInfoRect, _goodNumRect, _saleRect, _limitRect, _countingRect;
    double _cellHeight = 0;
};

}  // namespace kelvora
