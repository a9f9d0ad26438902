#include "catalogue/SABasePhotoItemFrame.h"

#include "core/AppDelegate.h"
#include "core/Palette.h"
#include "core/Utility.h"
#include "kit/ui/Screen.h"

namespace kelvora {

void SABasePhotoItemFrame::setStatus(std::shared_ptr<PhotoItmes> status) {
    _status = std::move(status);
    Layout layout = _status ? layoutOf(_status->object()) : Layout{};
    _objectRect = layout.objectRect;
    _cellHeight = layout.cellHeight;
}

SABasePhotoItemFrame::Layout SABasePhotoItemFrame::layoutOf(const kit::Value& object) {
    double width = kit::Screen::main().bounds().width();
    double s = 30 * ratio();
    if (object.isText()) {
        std::string text = object.text();
        double textWidth = width - 2 * s;
        double height = Utility::getTextString(&text, Palette::font(12), static_cast<float>(textWidth)).height;
        kit::Rect rect{{s, s}, {textWidth, height}};
        return {rect, rect.maxY() + s};
    }
    if (!object.isDictionary() || object["height"].isNull()) return {};
    // A picture without a usable width has no aspect ratio: its row gets no height.
    float pictureWidth = object["width"].floatValue();
    float pictureHeight = object["height"].floatValue();
    if (!(pictureWidth > 0) || !(pictureHeight > 0)) return {};
    double height = static_cast<double>(pictureHeight) * width / static_cast<double>(pictureWidth);
    return {kit::Rect{{0, 0}, {width, height}}, height};
}

}  // namespace kelvora
