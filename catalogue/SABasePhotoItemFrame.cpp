/*
 * Sizes one row of the picture-and-text tab from the model's object value. A text is measured
 * between scaled 30-point margins. A dictionary with a positive width and height becomes a picture
 * that fills the screen's width. Any other object leaves an empty rectangle and zero height.
 */
#include "catalogue/SABasePhotoItemFrame.h"

#include "core/AppDelegate.h"
#include "core/Palette.h"
#include "core/Utility.h"
#include "kit/ui/Screen.h"

namespace kelvora {

void SABasePhotoItemFrame::setStatus(std::shared_ptr<PhotoItmes> status) {
    _status = std::move(status);
    // Both values are reset first, so an earlier model's geometry never survives one of the early
    // returns below.
    _objectRect = {};
    _cellHeight = 0;
    if (!_status) return;
    const kit::Value& object = _status->object();
    double width = kit::Screen::main().bounds().width();
    double s = 30 * ratio();
    if (object.isText()) {
        std::string text = object.text();
        double textWidth = width - 2 * s;
        double height = Utility::getTextString(&text, Palette::font(12), static_cast<float>(textWidth)).height;
        _objectRect = kit::Rect{{s, s}, {textWidth, height}};
        _cellHeight = _objectRect.maxY() + s;
        return;
    }
    // An object that is neither text nor a dictionary, or a dictionary without height, leaves the
    // row at zero height.
    if (!object.isDictionary() || object["height"].isNull()) return;
    // A picture without a usable width has no aspect ratio: its row gets no height.
    float pictureWidth = object["width"].floatValue();
    float pictureHeight = object["height"].floatValue();
    // The negated comparisons also turn away NaN sizes, since NaN > 0 is false.
    if (!(pictureWidth > 0) || !(pictureHeight > 0)) return;
    // Height scales with the picture's aspect ratio. A 750 by 1000 picture on a 375-wide screen
    // becomes 375 by 500.
    _cellHeight = static_cast<double>(pictureHeight) * width / static_cast<double>(pictureWidth);
    _objectRect = kit::Rect{{0, 0}, {width, _cellHeight}};
}

}  // namespace kelvora
