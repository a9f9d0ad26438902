#pragma once
// SABaseBuyerFrame: the geometry of one store row, computed once when its model is set (and again
// when the same model is set after a follow change). Rectangles are inside the card, except
// bottomViewRect, the card inside the row.

#include <memory>

#include "catalogue/BuyerModel.h"
#include "kit/ui/Geometry.h"

namespace kelvora {

class SABaseBuyerFrame {
public:
    const std::shared_ptr<BuyerModel>& status() const { return _status; }
    void setStatus(std::shared_ptr<BuyerModel> status);

    kit::Rect recommendRect() const { return _recommendRect; }
    kit::Rect avatarRect() const { return _avatarRect; }
    kit::Rect nameRect() const { return _nameRect; }
    kit::Rect fromatRect() const { return _fromatRect; }
    kit::Rect signRect() const { return _signRect; }
    kit::Rect imageRect(int k) const { return _imageRect[k]; }
    kit::Rect priceRect(int k) const { return _priceRect[k]; }
    kit::Rect messageRect() const { return _messageRect; }
    kit::Rect bottomViewRect() const { return _bottomViewRect; }
    double cellHeight() const { return _cellHeight; }

private:
    void layoutGoods(double r);

    std::shared_ptr<BuyerModel> _status;
    kit::Rect _recommendRect, _avatarRect, _nameRect, _fromatRect, _signRect;
    kit::Rect _imageRect[BuyerModel::goodsCount], _priceRect[BuyerModel::goodsCount];
    kit::Rect _messageRect, _bottomViewRect;
    double _cellHeight = 0;
};

}  // namespace kelvora
