/*
 * Turns goods records into row frames and lays out each row. framesWithGroups walks the groups and
 * then their goods, building one model and one frame per line. setStatus computes each rectangle
 * from the layout scale and the screen width. layOutTexts places the title, price, spec, quantity
 * and stepper boxes relative to the picture, whose frame setStatus must set first.
 */
#include "ordering/TBBaseGoodsFrame.h"

#include <algorithm>

#include "core/AppDelegate.h"
#include "core/Palette.h"
#include "core/Utility.h"
#include "kit/foundation/Value.h"
#include "kit/ui/Screen.h"

namespace kelvora {

TBBaseGoodsFrame::Frames TBBaseGoodsFrame::framesWithGroups(const kit::Value& groups, bool operation,
                                                            kit::Value* lastActivity) {
    Frames frames;
    for (const kit::Value& group : groups.items()) {
        const kit::Value activity = group["act"];
        // With no groups, lastActivity is left untouched. Otherwise each group overwrites it, even
        // with an absent promotion.
        if (lastActivity) *lastActivity = activity;
        const kit::Value goods = group["goods"];
        for (std::size_t i = 0; i < goods.count(); ++i) {
            auto model = TBGoodsModel::statusWithDictionary(goods[i]);
            // Only a dictionary promotion is attached, and only to the group's first line.
            if (i == 0 && activity.isDictionary()) model->setActivityInfo(activity);
            auto frame = std::make_shared<TBBaseGoodsFrame>();
            // Must come before setStatus, which reads _operation to place the picture and the
            // check box.
            frame->setOperation(operation);
            frame->setStatus(model);
            frames.push_back(frame);
        }
    }
    return frames;
}

TBBaseGoodsFrame::Frames TBBaseGoodsFrame::framesWithLines(const kit::Value& lines) {
    // Wraps the lines in one group with no promotion and lays them out in display mode.
    return framesWithGroups(kit::Value::array({kit::Value::dictionary({{"goods", lines}})}), false);
}

namespace {

// Design sizes, multiplied by the layout scale; price and quantity boxes are plain points.
constexpr double kPromotionHeight = 60;
constexpr double kPictureSide = 150;
constexpr double kMargin = 30;
constexpr double kCheckSide = 100;
constexpr double kPriceWidth = 70;
constexpr double kTextLineHeight = 15;
constexpr double kStepperWidth = 234;
constexpr double kStepperHeight = 54;

}  // namespace

void TBBaseGoodsFrame::setStatus(std::shared_ptr<TBGoodsModel> status) {
    _status = std::move(status);
    // A null model leaves the height at 0 and every rectangle as it was.
    _cellHeight = 0;
    if (!_status) return;
    const double r = ratio();
    const double screenWidth = kit::Screen::main().width();
    double top = 0;
    if (_status->hasActivityInfo()) {
        _activityInfoRect = {0, 0, screenWidth, kPromotionHeight * r};
        top = kPromotionHeight * r;
    }
    // With r = 0.5 the picture starts at 50 in operation mode and at 15 otherwise, and is 75
    // square. The check box is 50 square, 12.5 below the picture's top.
    double x = (_operation ? kCheckSide : kMargin) * r;
    _imageRect = {x, top + kMargin * r, kPictureSide * r, kPictureSide * r};
    if (_operation) {
        _selectRect = {0, _imageRect.y() + (kPictureSide - kCheckSide) * r / 2, kCheckSide * r, kCheckSide * r};
    }
    _imageButtonRect = _imageRect;
    layOutTexts(r, screenWidth);
    // An out-of-stock line gets an overlay rectangle over the picture.
    if (!_status->isHasStock()) _saleRect = _imageRect;
    if (kit::Value(_status->limitNum().value_or("")).intValue() != 0) {
        _limitRect = {_imageRect.x(), _imageRect.maxY() + 15 * r, kPictureSide * r, kTextLineHeight};
        _cellHeight = _limitRect.maxY() + kMargin * r;
    } else {
        _cellHeight = _imageRect.maxY() + kMargin * r;
    }
}

void TBBaseGoodsFrame::layOutTexts(double r, double screenWidth) {
    _goodPriceRect = {screenWidth - kPriceWidth - kMargin * r, _imageRect.y(), kPriceWidth, kTextLineHeight};
    // The title sits between the picture and the price with a 20r gap on each side. With r = 0.5
    // on a 375-point screen in operation mode, the price starts at 290, the picture ends at 125,
    // the title starts at 135 and is 145 wide.
    const double titleWidth = _goodPriceRect.minX() - _imageRect.maxX() - 40 * r;
    const double titleX = _imageRect.maxX() + 20 * r;
    const std::string* title = _status->goodTitle() ? &*_status->goodTitle() : nullptr;
    double titleHeight = Utility::getTextString(title, Palette::font(12), static_cast<float>(titleWidth)).height;
    _goodTitleRect = {titleX, _imageRect.y(), titleWidth, std::min(titleHeight, longestTitleHeight)};
    _goodNumRect = {_goodPriceRect.x(), _imageRect.maxY() - kTextLineHeight, kPriceWidth, kTextLineHeight};
    _goodInfoRect = {titleX, _imageRect.maxY() - kTextLineHeight, titleWidth, kTextLineHeight};
    // The stepper's bottom lines up with the picture's bottom.
    _countingRect = {titleX, _imageRect.maxY() - kStepperHeight * r, kStepperWidth * r, kStepperHeight * r};
}

}  // namespace kelvora
