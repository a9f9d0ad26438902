/*
 * setStatus lays the card out top-down, placing each rectangle below the previous one's maxY and
 * tracking the running bottom in _cellHeight. layoutGoods may push that bottom down, and the
 * message row and the card rectangle then give the final height. A null model is stored, but the
 * previous rectangles are kept.
 */
#include "catalogue/SABaseBuyerFrame.h"

#include "core/AppDelegate.h"
#include "core/Palette.h"
#include "core/Utility.h"
#include "kit/ui/Screen.h"

namespace kelvora {

void SABaseBuyerFrame::setStatus(std::shared_ptr<BuyerModel> status) {
    _status = std::move(status);
    if (!_status) return;
    double r = ratio();
    double m = 20 * r;
    // Card width is the screen minus both margins; with r 1 and W 375 it is 335.
    double card = static_cast<float>(kit::Screen::main().width() - 2 * m);
    _recommendRect = kit::Rect(0, 0, 31, 31);
    // The avatar is centred in the card: (335 - 100) / 2 = 117.5.
    _avatarRect = kit::Rect((card - 100 * r) / 2, 30 * r, 100 * r, 100 * r);
    _nameRect = kit::Rect(m, _avatarRect.maxY() + 30 * r, card - 2 * m, 18);
    _fromatRect = kit::Rect(m, _nameRect.maxY() + 24 * r, card - 2 * m, 16);
    const std::string& sign = _status->sign();
    // The description's height is measured at the card's inner width, so a longer description
    // makes the row taller.
    kit::Size signSize = Utility::getTextString(&sign, Palette::font(14), static_cast<float>(card - 2 * m));
    _signRect = kit::Rect(m, _fromatRect.maxY() + 24 * r, signSize.width, signSize.height);
    _cellHeight = _signRect.maxY();
    layoutGoods(r);
    _messageRect = kit::Rect(0, _cellHeight + 20 * r, card, 48 * r);
    // The card sits one margin into the row, so the final height is m plus the message row's
    // bottom.
    _bottomViewRect = kit::Rect(m, m, card, _messageRect.maxY());
    _cellHeight = _bottomViewRect.maxY();
}

// Goods sit side by side below the description; only the first one's row adds to the height.
void SABaseBuyerFrame::layoutGoods(double r) {
    double side = 190 * r;
    double top = _cellHeight + 30 * r;
    for (int k = 0; k < BuyerModel::goodsCount; ++k) {
        // Both rectangles are reset first, so a slot with no goods has an empty rectangle rather
        // than one left from the previous model.
        _imageRect[k] = _priceRect[k] = kit::Rect();
        if (!_status->hasGoods(k)) continue;
        // When the previous slot is empty its maxX is 0, so this goods starts at 30 * r.
        double x = k == 0 ? 40 * r : _imageRect[k - 1].maxX() + 30 * r;
        _imageRect[k] = kit::Rect(x, top, side, side);
        _priceRect[k] = kit::Rect(x, _imageRect[k].maxY(), side, 50 * r);
    }
    if (_status->hasGoods(0)) _cellHeight = _priceRect[0].maxY();
}

}  // namespace kelvora
