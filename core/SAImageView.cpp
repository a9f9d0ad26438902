/*
 * Shows one picture address. setPicUrl stores it and shows or hides the badge at once, but defers
 * the download to the main loop, where loadPicture hands the view to the shared image downloader.
 * The badge is an image view of the placeholder, pinned to the bottom-right corner on every frame
 * change. A tap gesture forwards taps to the delegate.
 */
#include "core/SAImageView.h"

#include <algorithm>
#include <cctype>

#include "kit/foundation/RunLoop.h"
#include "kit/net/ImageDownloader.h"
#include "kit/ui/TapGestureRecognizer.h"

namespace kelvora {

namespace {
const char* const placeholderName = "placeholder_long";

// Takes the text by value so it can be lower-cased in place: "photo.GIF" matches, while "gif"
// alone is shorter than the suffix and does not.
bool endsWithGif(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    const std::string suffix = ".gif";
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}
}  // namespace

SAImageView::SAImageView(kit::Rect frame) : kit::ImageView(frame) {}

SAImageView::~SAImageView() {
    // Cancels any load the downloader still holds for this view as it goes away.
    kit::ImageDownloader::shared().cancelLoad(this);
}

void SAImageView::didCreate() {
    kit::ImageView::didCreate();
    _gifView = kit::make<kit::ImageView>(kit::Image::named(placeholderName));
    _gifView->setContentMode(kit::ContentMode::ScaleAspectFill);
    _gifView->setClipsToBounds(true);
    addSubview(_gifView);
    std::weak_ptr<View> weakSelf = weak_from_this();
    addGestureRecognizer(kit::make<kit::TapGestureRecognizer>([weakSelf](kit::GestureRecognizer&) {
        // The closure holds the view only weakly, so the recognizer the view owns does not keep
        // the view alive.
        if (auto self = std::static_pointer_cast<SAImageView>(weakSelf.lock())) self->tapped();
    }));
    setUserInteractionEnabled(true);
}

void SAImageView::setPicUrl(const std::string& picUrl) {
    _picUrl = picUrl;
    std::weak_ptr<View> weakSelf = weak_from_this();
    // Weak capture: if the view is gone by the time the loop runs the task, nothing is loaded.
    kit::RunLoop::main().post([weakSelf] {
        if (auto self = std::static_pointer_cast<SAImageView>(weakSelf.lock())) self->loadPicture();
    });
    _gifView->setHidden(!endsWithGif(picUrl));
}

void SAImageView::loadPicture() {
    auto self = std::static_pointer_cast<SAImageView>(shared_from_this());
    kit::ImageDownloader::shared().setImageWithURL(self, _picUrl, kit::Image::named(placeholderName));
}

void SAImageView::setFrame(const kit::Rect& frame) {
    kit::ImageView::setFrame(frame);
    // Before didCreate has made the badge, there is nothing to place.
    if (!_gifView) return;
    // For example, an 88 × 88 thumbnail with a 30 × 20 badge puts the badge at (58, 68).
    _gifView->setOrigin({width() - _gifView->width(), height() - _gifView->height()});
}

void SAImageView::tapped() {
    if (auto delegate = _delegate.lock()) delegate->tappedWithObjC(*this);
}

}  // namespace kelvora
