#pragma once
// kit::PhotoBrowser: the full-screen pager over photos given by address, in place of the outside
// photo-browser component. It opens on the key window's overlay at a starting index, pages
// sideways, zooms out of an optional source image view, and closes on a tap.

#include <memory>
#include <string>
#include <vector>

#include "kit/ui/View.h"

namespace kit {

class ImageView;
class ScrollView;

class PhotoBrowser : public View {
public:
    struct Photo {
        std::string url;
        std::weak_ptr<ImageView> sourceImageView;  // may be empty
    };

    PhotoBrowser(std::vector<Photo> photos, int startIndex);
    std::string typeName() const override { return "PhotoBrowser"; }
    void didCreate() override;

    // Shows the browser over everything on the key window; nothing when there is no photo.
    static std::shared_ptr<PhotoBrowser> show(std::vector<Photo> photos, int startIndex);
    // The one browser on screen, or null.
    static std::shared_ptr<PhotoBrowser> current();

    const std::vector<Photo>& photos() const { return _photos; }
    int currentIndex() const;
    void close();

private:
    std::vector<Photo> _photos;
    int _startIndex;
    std::shared_ptr<ScrollView> _pager;
    std::vector<std::shared_ptr<ImageView>> _pages;
};

}  // namespace kit
