#pragma once
// ImageViewCircleImage: a round avatar in an image view: the small placeholder, clipped to an
// oval, at once; the picture from the address, clipped the same way, when it arrives. A failed
// load leaves the placeholder.

#include <memory>
#include <string>

#include "kit/ui/ImageView.h"

namespace kelvora {

class ImageViewCircleImage {
public:
    static constexpr const char* placeholderName = "placeholder_small";

    static void circleImageViewWithUrl(const std::shared_ptr<kit::ImageView>& imageView, const std::string& url);
};

}  // namespace kelvora
