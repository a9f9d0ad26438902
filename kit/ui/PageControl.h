#pragma once
// kit::PageControl: a row of page dots, centred in the control. The dots are image views: with
// dot images set they show those (one for the current page, one for the others), otherwise round
// dots in the tint colours. Only the dots that fit in the control's width are made: with more
// pages than that, the row shows a window of pages around the current one. A tap on the left or
// right half moves one page and sends value-changed.

#include <memory>
#include <vector>

#include "kit/ui/Control.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"

namespace kit {

class PageControl : public Control {
public:
    static constexpr double DotSide = 7;
    static constexpr double DotSpacing = 9;
    static constexpr double DefaultHeight = 37;

    explicit PageControl(Rect frame = {});
    std::string typeName() const override { return "PageControl"; }

    int numberOfPages() const { return _pages; }
    void setNumberOfPages(int pages);
    int currentPage() const { return _current; }
    void setCurrentPage(int page);  // clamped to the pages
    bool hidesForSinglePage() const { return _hidesForSinglePage; }
    void setHidesForSinglePage(bool hides);

    Color pageIndicatorTintColor() const { return _tint; }
    void setPageIndicatorTintColor(const Color& color);
    Color currentPageIndicatorTintColor() const { return _currentTint; }
    void setCurrentPageIndicatorTintColor(const Color& color);
    const Image& pageImage() const { return _pageImage; }
    void setPageImage(const Image& image);
    const Image& currentPageImage() const { return _currentPageImage; }
    void setCurrentPageImage(const Image& image);

    // The dots shown, the first standing for page firstDotPage().
    const std::vector<std::shared_ptr<ImageView>>& dots() const { return _dots; }
    int firstDotPage() const { return _firstDotPage; }
    bool showsDots() const { return !(_hidesForSinglePage && _pages <= 1) && _pages > 0; }
    Size sizeForNumberOfPages(int pages) const;

    Size sizeThatFits(Size size) const override;
    void layoutSubviews() override;

protected:
    void endTracking(const TouchPoint& touch) override;

private:
    void rebuildDots();
    void refreshDots();
    Size dotSize(bool current) const;
    // How many dots fit in the width (each as wide as the wider dot image).
    int dotCapacity() const;

    int _pages = 0;
    int _current = 0;
    bool _hidesForSinglePage = false;
    Color _tint = Color::fromWhite(1, 0.2);
    Color _currentTint = Color::whiteColor();
    Image _pageImage;
    Image _currentPageImage;
    std::vector<std::shared_ptr<ImageView>> _dots;
    int _firstDotPage = 0;
};

}  // namespace kit
