/*
 * Overrides the button's layout to stack the image above the title.
 */
#include "core/sharebutton.h"

namespace kelvora {

void sharebutton::layoutSubviews() {
    // The base layout runs first so the placements below override it.
    kit::Button::layoutSubviews();
    const double middle = bounds().width() / 2;
    auto& image = imageView();
    image->setCenterX(middle);
    image->setTop(0);
    auto& title = titleLabel();
    title->sizeToFit();
    title->setCenterX(middle);
    title->setBottom(bounds().height());
}

}  // namespace kelvora
