#include "ordering/PhotoItem.h"

#include "kit/ui/Make.h"

namespace kelvora {

void PhotoItem::createItem(const kit::Image& image, bool) {
    _image = image;
    _imageView = kit::make<kit::ImageView>(bounds());
    _imageView->setImage(image);
    _imageView->setContentMode(kit::ContentMode::ScaleAspectFill);
    _imageView->setClipsToBounds(true);
    addSubview(_imageView);
}

void PhotoItem::layoutSubviews() {
    kit::View::layoutSubviews();
    if (_imageView) _imageView->setFrame(bounds());
}

}  // namespace kelvora
