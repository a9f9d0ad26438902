/*
 * Works out a comment row's rectangles once, when setStatus is given a model, stacking each block
 * below the last and keeping the running bottom edge in _cellHeight. Margins and the avatar's size
 * scale by ratio(), and every text is measured against the screen's width less both side margins.
 * The thumbnail strip and the shop's reply take space only when the model has thumbnails or a
 * reply.
 */
#include "catalogue/SABaseCommentFrame.h"

#include "core/AppDelegate.h"
#include "core/Palette.h"
#include "core/Utility.h"
#include "kit/ui/Screen.h"

namespace kelvora {

namespace {
// A comment without the text (the record lacks it) measures as nothing, as a nil text does:
// its rectangle is empty and takes no height.
kit::Size measured(const std::string& text, double size, double width) {
    return Utility::getTextString(text.empty() ? nullptr : &text, Palette::font(size), static_cast<float>(width));
}
}  // namespace

void SABaseCommentFrame::setStatus(std::shared_ptr<CommentModel> status) {
    _status = std::move(status);
    if (!_status) return;
    double scale = ratio();
    // s is the side margin and the gap before each optional block; t is the gap between the fixed
    // blocks. With ratio 0.5, s is 15, t is 10, and the avatar is 33 by 32 at (15, 10).
    double s = 30 * scale;
    double t = 20 * scale;
    double textWidth = kit::Screen::main().bounds().width() - 2 * s;
    _avatarRect = kit::Rect{{s, t}, {66 * scale, 64 * scale}};
    // The name sits t to the right of the avatar. It is 200 points wide, unscaled, and as tall as
    // the avatar.
    _nameRect = kit::Rect{{_avatarRect.maxX() + t, _avatarRect.minY()}, {200, _avatarRect.height()}};
    _textRect = kit::Rect{{s, _avatarRect.maxY() + t}, measured(_status->text(), 14, textWidth)};
    _fromatRect = kit::Rect{{s, _textRect.maxY() + t}, measured(_status->fromat(), 12, textWidth)};
    // From here _cellHeight is the lowest edge laid out so far, and each optional block starts s
    // below it.
    _cellHeight = _fromatRect.maxY();
    if (!_status->smallImageArr().empty()) {
        _imageRect = kit::Rect{{s, _cellHeight + s}, {textWidth, 88 * scale}};
        _cellHeight = _imageRect.maxY();
    }
    if (_status->explain()) {
        _explainRect = kit::Rect{{s, _cellHeight + s}, measured(*_status->explain(), 12, textWidth)};
        _cellHeight = _explainRect.maxY();
    }
    // t of padding under whichever block came last closes the row.
    _cellHeight += t;
}

}  // namespace kelvora
