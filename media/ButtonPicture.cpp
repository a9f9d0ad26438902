/*
 * Shows the named placeholder on the button at once, then asks the shared image downloader for the
 * address and puts the picture in when it arrives.
 */
#include "media/ButtonPicture.h"

#include "kit/net/ImageDownloader.h"
#include "kit/ui/Button.h"

namespace kelvora {

void ButtonPicture::load(const std::shared_ptr<kit::Button>& button, const std::string& url,
                         const std::string& placeholder) {
    button->setBackgroundImage(kit::Image::named(placeholder));
    // Held weakly, so a button released before the download ends is skipped; a null image leaves
    // the placeholder.
    std::weak_ptr<kit::Button> weakButton = button;
    kit::ImageDownloader::shared().loadImage(url, [weakButton](const kit::Image& image, const std::string&) {
        auto target = weakButton.lock();
        if (target && !image.isNull()) target->setBackgroundImage(image);
    });
}

}  // namespace kelvora
