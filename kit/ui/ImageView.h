#pragma once
// kit::ImageView: shows an image (or its highlighted image while highlighted), placed in its
// bounds by the content mode. Takes no touches unless told to.

#include "kit/ui/Image.h"
#include "kit/ui/View.h"

namespace kit {

class ImageView : public View {
public:
    explicit ImageView(Rect frame = {});
    explicit ImageView(const Image& image);  // framed at the image's size
    std::string typeName() const override { return "ImageView"; }

    const Image& image() const { return _image; }
    void setImage(const Image& image);
    const Image& highlightedImage() const { return _highlightedImage; }
    void setHighlightedImage(const Image& image);
    bool isHighlighted() const { return _highlighted; }
    void setHighlighted(bool highlighted) { _highlighted = highlighted; }
    // The image shown now: the highlighted one while highlighted (when there is one).
    const Image& currentImage() const;

    // Where the current image is drawn in the bounds, by the content mode.
    Rect imageRect() const;

    Size sizeThatFits(Size size) const override;

private:
    Image _image;
    Image _highlightedImage;
    bool _highlighted = false;
};

}  // namespace kit
