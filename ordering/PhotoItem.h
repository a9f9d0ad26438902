#pragma once
// PhotoItem: one photo thumbnail of a comment: the photo filling the item, proportions kept,
// clipped to the item.

#include <memory>

#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/View.h"

namespace kelvora {

class PhotoItem : public kit::View {
public:
    using kit::View::View;
    std::string typeName() const override { return "PhotoItem"; }

    // Keeps the photo and shows it; `edit` is not used.
    void createItem(const kit::Image& image, bool edit);
    void layoutSubviews() override;

    const kit::Image& image() const { return _image; }
    const std::shared_ptr<kit::ImageView>& imageView() const { return _imageView; }

private:
    kit::Image _image;
    std::shared_ptr<kit::ImageView> _imageView;
};

}  // namespace kelvora
