/*
 * Computes one goods row's geometry once per model. The badge at the top-left sets the start of
 * every column and the top of the title. The advert text, the square picture, the price line and
 * the comment and heart buttons follow it downward, each placed from the bottom of the one above.
 * The buy button is placed last, because it is centred in the band between the picture and the
 * row's bottom.
 */
#include "media/SABaseMagazineFrame.h"

#include "core/AppDelegate.h"
#include "kit/ui/Screen.h"
#include "media/DetailText.h"

namespace kelvora {

namespace {

constexpr double kBadgeSide = 20;

}  // namespace

void SABaseMagazineFrame::setStatus(std::shared_ptr<MagazineModel> status) {
    _status = std::move(status);
    if (!_status) return;
    double r = ratio();
    double screen = kit::Screen::main().width();
    double w = screen - 60 * r;
    _numberRect = kit::Rect{30 * r, 30 * r, kBadgeSide, kBadgeSide};
    double titleX = _numberRect.maxX() + 24 * r;
    // The title takes the space from 24r right of the badge to 30r short of the screen edge, at
    // the badge's height.
    _titleRect = kit::Rect{titleX, _numberRect.minY(), screen - titleX - 30 * r, _numberRect.height()};
    // The advert text's box spans the row (its text is left-aligned): a box as narrow as the
    // measured letters, with their spacing, can push the last one out of sight.
    kit::Size content = DetailText::paragraphSize(_status->content, w);
    // Empty text gives a zero-size box, so the picture then starts 70r below the badge.
    _contentRect = kit::Rect{_numberRect.minX(), _numberRect.maxY() + 40 * r, content.height > 0 ? w : 0, content.height};
    _imageRect = kit::Rect{_numberRect.minX(), _contentRect.maxY() + 30 * r, w, w};
    kit::Size price = DetailText::boldLineSize(_status->price, 18);
    _priceRect = kit::Rect{_numberRect.minX(), _imageRect.maxY() + 30 * r, price.width, price.height};
    double lastWidth = DetailText::boldLineSize(_status->lastPrice, 14).width;
    // The reference price sits 40r right of the price, at the price's height, whatever its own
    // font measures.
    _lastPriceRect = kit::Rect{_priceRect.maxX() + 40 * r, _priceRect.minY(), lastWidth, price.height};
    _commentRect = kit::Rect{_numberRect.minX(), _priceRect.maxY() + 30 * r, 180 * r, 50 * r};
    _collectionRect = kit::Rect{_commentRect.maxX(), _commentRect.minY(), 180 * r, 50 * r};
    _cellHeight = _collectionRect.maxY() + 30 * r;
    double buyHeight = 56 * r;
    // The button is right-aligned with the picture and vertically centred in the band below it.
    // For example, with r=0.5, if the price ends 40 below the picture then the cell ends 95 below
    // it, so the 28-high button starts (95−28)/2 = 33.5 below it.
    _buyRect = kit::Rect{_imageRect.maxX() - 180 * r,
                         _imageRect.maxY() + (_cellHeight - _imageRect.maxY() - buyHeight) / 2, 180 * r, buyHeight};
}

}  // namespace kelvora
