/*
 * Shows an image in the view's bounds. The highlighted image is used while the view is highlighted
 * and one is set, and imageRect() computes in points where that image lands for each content mode.
 * Setting either image asks for a redraw, and the view starts with user interaction turned off.
 */
#include "kit/ui/ImageView.h"

#include <algorithm>

namespace kit {

ImageView::ImageView(Rect frame) : View(frame) {
    setUserInteractionEnabled(false);
}

// A 200 × 100 pixel image at scale 2 gets a 100 × 50 frame at the origin. Delegating to the frame
// constructor also turns interaction off.
ImageView::ImageView(const Image& image) : ImageView(Rect{{0, 0}, image.size()}) {
    _image = image;
}

void ImageView::setImage(const Image& image) {
    _image = image;
    setNeedsDisplay();
}

void ImageView::setHighlightedImage(const Image& image) {
    _highlightedImage = image;
    setNeedsDisplay();
}

const Image& ImageView::currentImage() const {
    return _highlighted && !_highlightedImage.isNull() ? _highlightedImage : _image;
}

Rect ImageView::imageRect() const {
    Rect box = bounds();
    Size image = currentImage().size();
    // An empty image size returns the bounds unchanged, which also avoids dividing by zero below.
    if (image.isEmpty()) return box;
    // Fit takes the smaller ratio so the whole image shows, and fill takes the larger so the box
    // is covered. For a 200 × 100 image in a 100 × 100 box, fit 0.5 gives 100 × 50 at y 25, and
    // fill 1 gives 200 × 100 at x −50.
    double fit = std::min(box.width() / image.width, box.height() / image.height);
    double fill = std::max(box.width() / image.width, box.height() / image.height);
    auto centred = [&](double scale) {
        Size scaled{image.width * scale, image.height * scale};
        return Rect{box.x() + (box.width() - scaled.width) / 2, box.y() + (box.height() - scaled.height) / 2,
                    scaled.width, scaled.height};
    };
    double left = box.x(), top = box.y();
    // The non-scaling modes keep the image's point size and only move it, so right and bottom go
    // below the box's edges when the image is larger than the bounds.
    double right = box.maxX() - image.width, bottom = box.maxY() - image.height;
    double midX = box.x() + (box.width() - image.width) / 2, midY = box.y() + (box.height() - image.height) / 2;
    switch (contentMode()) {
        case ContentMode::ScaleAspectFit: return centred(fit);
        case ContentMode::ScaleAspectFill: return centred(fill);
        case ContentMode::Center: return {midX, midY, image.width, image.height};
        case ContentMode::Top: return {midX, top, image.width, image.height};
        case ContentMode::Bottom: return {midX, bottom, image.width, image.height};
        case ContentMode::Left: return {left, midY, image.width, image.height};
        case ContentMode::Right: return {right, midY, image.width, image.height};
        case ContentMode::TopLeft: return {left, top, image.width, image.height};
        case ContentMode::TopRight: return {right, top, image.width, image.height};
        case ContentMode::BottomLeft: return {left, bottom, image.width, image.height};
        case ContentMode::BottomRight: return {right, bottom, image.width, image.height};
        // Any other mode stretches the image over the whole bounds.
        default: return box;  // scale to fill, redraw
    }
}

Size ImageView::sizeThatFits(Size size) const {
    (void)size;
    // The proposed size is ignored: the result is the current image's point size, or zero when
    // there is no image.
    return currentImage().isNull() ? Size{} : currentImage().size();
}

}  // namespace kit
