/*
 * Keeps five thumbnail views, made in didCreate with this view as their delegate, and fills them
 * from a list of picture addresses. Sizes are scaled by ratio() once, when the views are made.
 * setImageList shows, places and loads the used slots and hides the rest. A tap comes back through
 * tappedWithObjC, which turns the thumbnail into its slot index for this view's delegate.
 */
#include "core/SAImageListView.h"

#include <algorithm>

#include "core/AppDelegate.h"
#include "kit/foundation/Log.h"
#include "kit/ui/Screen.h"

namespace kelvora {

namespace {
constexpr double thumbnailSide = 88;
constexpr double thumbnailGap = 30;
}  // namespace

SAImageListView::SAImageListView(kit::Rect frame) : kit::View(frame) {}

void SAImageListView::didCreate() {
    kit::View::didCreate();
    double scale = ratio();
    // Width and height use the same 88 design units, so each thumbnail is square: at scale 2 it is
    // 176 by 176, with a 60 gap.
    kStatusImageWH = static_cast<float>(thumbnailSide * scale);
    kStatusImageHG = static_cast<float>(thumbnailSide * scale);
    kStatusImageSP = static_cast<float>(thumbnailGap * scale);
    auto self = std::static_pointer_cast<SAImageListView>(shared_from_this());
    for (int slot = 0; slot < maximumImages; ++slot) {
        auto imageView = kit::make<SAImageView>();
        imageView->setDelegate(self);
        addSubview(imageView);
        _imageViews.push_back(imageView);
    }
}

kit::Size SAImageListView::sizeOfViewWithImageCount(std::int64_t count) {
    if (count <= 0) return {};
    return {kit::Screen::main().width(), thumbnailSide * ratio()};
}

void SAImageListView::setImageList(std::vector<std::string> imageList) {
    _imageList = std::move(imageList);
    for (std::size_t slot = 0; slot < _imageViews.size(); ++slot) {
        const auto& imageView = _imageViews[slot];
        if (slot >= _imageList.size()) {
            imageView->setHidden(true);
            continue;
        }
        imageView->setHidden(false);
        imageView->setPicUrl(_imageList[slot]);
        // Slots run left to right: at scale 1, slot 2 starts at 2 × (88 + 30) = 236.
        double x = static_cast<double>(slot) * (kStatusImageWH + kStatusImageSP);
        imageView->setFrame({x, 0, kStatusImageWH, kStatusImageHG});
    }
}

void SAImageListView::tappedWithObjC(SAImageView& imageView) {
    const auto& views = subviews();
    auto found = std::find_if(views.begin(), views.end(), [&](const auto& view) { return view.get() == &imageView; });
    if (found == views.end()) return;
    // The position among the subviews is the slot index, because the thumbnails are the only
    // subviews and were added in slot order.
    auto index = static_cast<std::uint64_t>(found - views.begin());
    kit::Log::print(index);
    if (auto delegate = _delegate.lock()) delegate->didTapAtIndex(*this, index);
}

}  // namespace kelvora
