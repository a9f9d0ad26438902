/*
 * Narrows the slider's track to a 0.5-point line centred vertically: bounds 40 high put it at y
 * 19.75.
 */
#include "media/CustomSlider.h"

namespace kelvora {

kit::Rect CustomSlider::trackRectForBounds(const kit::Rect& bounds) const {
    return kit::Rect{{0, (bounds.height() - 0.5) / 2}, {bounds.width(), 0.5}};
}

}  // namespace kelvora
