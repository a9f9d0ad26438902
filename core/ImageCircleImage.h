#pragma once
// ImageCircleImage: images clipped to the oval inscribed in their bounds (round avatars).

#include <string_view>

#include "kit/ui/Image.h"

namespace kelvora {

class ImageCircleImage {
public:
    // A new image of the same size at the screen's scale, clear outside the oval; a null image
    // stays null.
    static kit::Image circleImage(const kit::Image& image);
    // The named resource image, clipped.
    static kit::Image circleImageWithNamed(std::string_view name);
};

}  // namespace kelvora
