#pragma once
// kit::ImageViewPainter: an image view's current picture in the rect its content mode gives.

#include "kit/render/PaintContext.h"
#include "kit/ui/ImageView.h"

namespace kit {

class ImageViewPainter {
public:
    static void paint(PaintContext& context, const ImageView& view);
};

}  // namespace kit
