/*
 * Lays out a key/value parameter row from its model in one pass. The key is measured on a single
 * line with unbounded width and centred in an 88-point band. The value starts at the key's top, to
 * the right of the key's 200-point column, and wraps within what is left of the screen.
 */
#include "catalogue/SABaseDescribeFrame.h"

#include <limits>

#include "core/AppDelegate.h"
#include "core/Palette.h"
#include "core/Utility.h"
#include "kit/ui/Screen.h"

namespace kelvora {

void SABaseDescribeFrame::setStauts(std::shared_ptr<DescribeModel> stauts) {
    _stauts = std::move(stauts);
    if (!_stauts) return;
    double scale = ratio();
    double s = 30 * scale;
    double width = kit::Screen::main().bounds().width();
    kit::Font font = Palette::font(12);
    std::string key = _stauts->key();
    std::string value = _stauts->value();
    double k = Utility::getTextString(&key, font, std::numeric_limits<float>::max()).height;
    _keyRect = kit::Rect{{s, (88 * scale - k) / 2}, {200 * scale, k}};
    double valueWidth = width - _keyRect.maxX() - s;
    double v = Utility::getTextString(&value, font, static_cast<float>(valueWidth)).height;
    _valueRect = kit::Rect{{_keyRect.maxX(), _keyRect.minY()}, {valueWidth, v}};
    // The row is the value's height plus the band's padding above and below the key. At scale 1
    // with k 17 and v 51, the key sits at y 35.5 and the row is 51 + 88 - 17 = 122.
    _cellHeight = v + 88 * scale - k;
}

}  // namespace kelvora
