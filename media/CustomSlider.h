#pragma once
// CustomSlider: the player's progress slider, whose track is a hairline across the middle.

#include "kit/ui/Slider.h"

namespace kelvora {

class CustomSlider : public kit::Slider {
public:
    using kit::Slider::Slider;
    std::string typeName() const override { return "CustomSlider"; }
    kit::Rect trackRectForBounds(const kit::Rect& bounds) const override;
};

}  // namespace kelvora
