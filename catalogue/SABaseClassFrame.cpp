#include "catalogue/SABaseClassFrame.h"

#include <limits>

#include "catalogue/ClassModel.h"
#include "core/AppDelegate.h"
#include "core/Palette.h"
#include "core/Utility.h"
#include "kit/ui/Screen.h"

namespace kelvora {

// A title starts a new row when it would pass the right margin; the first title never does (a
// title wider than the row stays under the picture rather than over it).
void SABaseClassFrame::setStatus(std::shared_ptr<ClassModel> status) {
    _status = std::move(status);
    double W = kit::Screen::main().width(), r = ratio();
    _coverRect = kit::Rect(0, 0, W, 248 * r);
    _cellHeight = 248 * r;
    _gcRectArr.clear();
    if (!_status) return;
    const kit::Font font = Palette::font(13);
    double x = 30 * r, y = 248 * r + 44 * r;
    for (const kit::Value& sub : _status->detailcate().items()) {
        std::string name = sub["gc_name"].stringValue();
        kit::Size size = Utility::getTextString(&name, font, std::numeric_limits<float>::max());
        if (!_gcRectArr.empty() && x + 30 * r + size.width > W) {
            x = 30 * r;
            y = _cellHeight;
        }
        kit::Rect rect(x, y, size.width, size.height);
        _gcRectArr.push_back(rect);
        x = rect.maxX() + 90 * r;
        _cellHeight = rect.maxY() + 44 * r;
    }
}

}  // namespace kelvora
