/*
 * Shows the clipped placeholder at once and, when the download ends, the clipped picture, or the
 * placeholder again when the picture came back null.
 */
#include "core/ImageViewCircleImage.h"

#include "core/ImageCircleImage.h"
#include "kit/net/ImageDownloader.h"

namespace kelvora {

void ImageViewCircleImage::circleImageViewWithUrl(const std::shared_ptr<kit::ImageView>& imageView,
                                                  const std::string& url) {
    if (!imageView) return;
    const kit::Image placeholder = ImageCircleImage::circleImageWithNamed(placeholderName);
    std::weak_ptr<kit::ImageView> weakView = imageView;
    kit::ImageDownloader::shared().setImageWithURL(
        imageView, url, placeholder, [weakView, placeholder](const kit::Image& picture, const std::string&) {
            // The view is held weakly, so a load ending after the view is gone changes nothing.
            auto view = weakView.lock();
            if (!view) return;
            view->setImage(picture.isNull() ? placeholder : ImageCircleImage::circleImage(picture));
        });
}

}  // namespace kelvora
