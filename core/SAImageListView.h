#pragma once
// SAImageListView: up to five square thumbnails in one row, each loaded from an image address;
// tells its delegate which one was tapped. Its subviews are exactly the five thumbnails, slot 0
// to 4, kept for its lifetime.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/SAImageListViewDelegate.h"
#include "core/SAImageView.h"
#include "core/SAImageViewDelegate.h"
#include "kit/ui/View.h"

namespace kelvora {

class SAImageListView : public kit::View, public SAImageViewDelegate {
public:
    static constexpr int maximumImages = 5;

    explicit SAImageListView(kit::Rect frame = {});
    void didCreate() override;
    std::string typeName() const override { return "SAImageListView"; }

    // The size the grid needs for that many pictures: zero for none, else (screen width, 88 × scale).
    static kit::Size sizeOfViewWithImageCount(std::int64_t count);

    const std::vector<std::string>& imageList() const { return _imageList; }
    // Shows the first five addresses in slots 0 to 4 and hides the other slots.
    void setImageList(std::vector<std::string> imageList);

    std::shared_ptr<SAImageListViewDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<SAImageListViewDelegate>& delegate) { _delegate = delegate; }

    const std::vector<std::shared_ptr<SAImageView>>& imageViews() const { return _imageViews; }

    void tappedWithObjC(SAImageView& imageView) override;

private:
    std::vector<std::string> _imageList;
    std::weak_ptr<SAImageListViewDelegate> _delegate;
    std::vector<std::shared_ptr<SAImageView>> _imageViews;
    float kStatusImageWH = 0;
    float kStatusImageHG = 0;
    float kStatusImageSP = 0;
};

}  // namespace kelvora
