#pragma once
// A row of page dots drawn with two images (normal and selected), centred horizontally on the
// screen. The dots are the control's buttons, in page order; setting the images after the dots
// were built does not restyle them. Set both images before setPageNum. No more dots are made than
// fit across the screen: with more pages, the dots stand for a window of pages that follows the
// current one (the first dot stands for firstDotPage()).

#include <memory>
#include <string>
#include <vector>

#include "kit/ui/Button.h"
#include "kit/ui/Image.h"
#include "kit/ui/View.h"

namespace kelvora {

class ZTPageControl : public kit::View {
public:
    static constexpr double dotSide = 9;
    static constexpr double dotPitch = 15;

    explicit ZTPageControl(kit::Rect frame = {});
    std::string typeName() const override { return "ZTPageControl"; }

    const kit::Image& normalImage() const { return _normalImage; }
    void setNormalImage(const kit::Image& image) { _normalImage = image; }
    const kit::Image& selectImage() const { return _selectImage; }
    void setSelectImage(const kit::Image& image) { _selectImage = image; }

    long pageNum() const { return _pageNum; }
    // Rebuilds the dots (the first selected) and the control's frame; currentPage becomes 0.
    void setPageNum(long count);
    long currentPage() const { return _currentPage; }
    // Moves the selection; the current index or one outside the pages changes nothing.
    void setCurrentPage(long index);
    long firstDotPage() const { return _firstDotPage; }

    // A stored value; the dots do not depend on it (the layer's border stays untouched).
    float borderWidth() const { return _borderWidth; }
    void setBorderWidth(float width) { _borderWidth = width; }

    // The dot buttons in page order.
    std::vector<std::shared_ptr<kit::Button>> dots() const;

private:
    static long dotCapacity();

    kit::Image _normalImage;
    kit::Image _selectImage;
    long _pageNum = 0;
    long _currentPage = 0;
    long _firstDotPage = 0;
    float _borderWidth = 0;
};

}  // namespace kelvora
