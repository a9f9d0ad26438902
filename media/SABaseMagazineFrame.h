#pragma once
// SABaseMagazineFrame: the geometry of one goods row of the article page, computed once when its
// model is given: the number badge and the title beside it, the advert text, the picture as wide
// as the row's text, the price and the struck reference price, the comment count and the heart,
// and the buy button centred in the band under the picture at its right edge.

#include <memory>

#include "kit/ui/Geometry.h"
#include "media/MagazineModel.h"

namespace kelvora {

class SABaseMagazineFrame {
public:
    void setStatus(std::shared_ptr<MagazineModel> status);
    const std::shared_ptr<MagazineModel>& status() const { return _status; }

    kit::Rect numberRect() const { return _numberRect; }
    kit::Rect titleRect() const { return _titleRect; }
    kit::Rect contentRect() const { return _contentRect; }
    kit::Rect imageRect() const { return _imageRect; }
    kit::Rect priceRect() const { return _priceRect; }
    kit::Rect lastPriceRect() const { return _lastPriceRect; }
    kit::Rect commentRect() const { return _commentRect; }
    kit::Rect collectionRect() const { return _collectionRect; }
    kit::Rect buyRect() const { return _buyRect; }
    double cellHeight() const { return _cellHeight; }

private:
    std::shared_ptr<MagazineModel> _status;
    kit::Rect _numberRect;
    kit::Rect _titleRect;
    kit::Rect _contentRect;
    kit::Rect _imageRect;
    kit::Rect _priceRect;
    kit::Rect _lastPriceRect;
    kit::Rect _commentRect;
    kit::Rect _collectionRect;
    kit::Rect _buyRect;
    double _cellHeight = 0;
};

}  // namespace kelvora
