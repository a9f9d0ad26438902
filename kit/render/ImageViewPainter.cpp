/*
 * Draws the view's current image, unless it is null, into the rect the view computes for it.
 */
#include "kit/render/ImageViewPainter.h"

namespace kit {

void ImageViewPainter::paint(PaintContext& context, const ImageView& view) {
    const Image& image = view.currentImage();
    if (image.isNull()) return;
    context.drawImage(image, view.imageRect());
}

}  // namespace kit
