#pragma once
// SAImageView: one thumbnail of the image grid. It loads its picture from an address through the
// image downloader (with the placeholder "placeholder_long"), marks addresses ending in ".gif"
// with a badge in its bottom-right corner, and reports taps to its delegate.

#include <memory>
#include <string>

#include "core/SAImageViewDelegate.h"
#include "kit/ui/ImageView.h"

namespace kelvora {

class SAImageView : public kit::ImageView {
public:
    explicit SAImageView(kit::Rect frame = {});
    ~SAImageView() override;
    void didCreate() override;
    std::string typeName() const override { return "SAImageView"; }

    const std::string& picUrl() const { return _picUrl; }
    // Stores the address; the picture is loaded at the next turn of the main loop, the badge shows
    // at once when the address, in lower case, ends with ".gif".
    void setPicUrl(const std::string& picUrl);

    std::shared_ptr<SAImageViewDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<SAImageViewDelegate>& delegate) { _delegate = delegate; }

    const std::shared_ptr<kit::ImageView>& gifView() const { return _gifView; }

    // Keeps the badge in the bottom-right corner.
    void setFrame(const kit::Rect& frame) override;

private:
    void tapped();
    void loadPicture();

    std::string _picUrl;
    std::weak_ptr<SAImageViewDelegate> _delegate;
    std::shared_ptr<kit::ImageView> _gifView;
};

}  // namespace kelvora
