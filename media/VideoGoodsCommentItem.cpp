/*
 * Builds one goods comment from a record and lays it out on the first height request. Each frame
 * is computed from the one above it: avatar, name, comment, date and an optional picture strip.
 * The row height is cached and then reused, and _measurements counts how many layouts were
 * actually computed.
 */
#include "media/VideoGoodsCommentItem.h"

#include "core/AppDelegate.h"
#include "core/Utility.h"
#include "kit/ui/Font.h"
#include "kit/ui/Screen.h"

namespace kelvora {

namespace {

constexpr double kMargin = 10;

kit::Size measured(const std::string& text, double size, double width) {
    return Utility::getTextString(&text, kit::Font::systemFont(size), static_cast<float>(width));
}

}  // namespace

std::shared_ptr<VideoGoodsCommentItem> VideoGoodsCommentItem::fromRecord(const kit::Value& record) {
    auto item = std::make_shared<VideoGoodsCommentItem>();
    item->avatar = record["avatar"].stringValue();
    item->name = record["name"].stringValue();
    item->geval_content = record["geval_content"].stringValue();
    item->geval_addtime = record["geval_addtime"].stringValue();
    // The pictures stay as a raw value; cellHeight checks only whether it is an array.
    item->small_image = record["small_image"];
    return item;
}

// The side of each picture, so that six pictures fit across the text width, less 50 points of
// gaps.
double VideoGoodsCommentItem::pictureSide() { return (kit::Screen::main().width() - 60 * ratio() - 50) / 6; }

// The name and the comment are measured a size larger than they are shown, leaving air below.
double VideoGoodsCommentItem::cellHeight() {
    // Zero means not yet measured. Any real layout is at least the margins high, so a measured row
    // never reads as zero.
    if (_cellHeight != 0) return _cellHeight;
    ++_measurements;
    double width = kit::Screen::main().width() - 2 * kMargin;
    _iconFrame = kit::Rect{kMargin, kMargin, 30, 30};
    // The name is measured on one unbounded line and placed right of the 30-point avatar.
    kit::Size nameSize = measured(name, 17, 1e6);
    _nameFrame = kit::Rect{_iconFrame.maxX() + kMargin, kMargin, nameSize.width, nameSize.height};
    _commentFrame = kit::Rect{kMargin, _iconFrame.maxY() + kMargin, width, measured(geval_content, 17, width).height};
    _dateFrame = kit::Rect{kMargin, _commentFrame.maxY() + kMargin, width, measured(geval_addtime, 14, width).height};
    kit::Rect last = _dateFrame;
    _pictureFrame = kit::Rect{};
    // The strip is a single row of pictureSide height, present when the value is an array, even an
    // empty one; otherwise its frame stays empty.
    if (small_image.isArray()) {
        _pictureFrame = kit::Rect{kMargin, _dateFrame.maxY() + kMargin, width, pictureSide()};
        last = _pictureFrame;
    }
    // For example, with a comment 20 high and a date 17 high and no pictures, the comment spans
    // 50–70, the date spans 80–97, and the row is 107 high.
    _cellHeight = last.maxY() + kMargin;
    return _cellHeight;
}

}  // namespace kelvora
