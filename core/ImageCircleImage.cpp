#include "core/ImageCircleImage.h"

namespace kelvora {

kit::Image ImageCircleImage::circleImage(const kit::Image& image) { return image.circleClipped(); }

kit::Image ImageCircleImage::circleImageWithNamed(std::string_view name) {
    return circleImage(kit::Image::named(name));
}

}  // namespace kelvora
