/*
 * Shows a row of page dots, one ImageView per page up to as many as fit the width, with the
 * current page drawn in its own image or tint. Changing the page count or current page rebuilds
 * the dot list, and the style setters only restyle existing dots. layoutSubviews rebuilds when a
 * width change alters the capacity, then centres the row. A tap on the left or right half moves
 * one page and sends ValueChanged.
 */
#include "kit/ui/PageControl.h"

#include <algorithm>

namespace kit {

PageControl::PageControl(Rect frame) : Control(frame) {}

void PageControl::setNumberOfPages(int pages) {
    // A negative count becomes zero, and the current page is clamped into 0 to pages − 1, or 0
    // when there are no pages.
    _pages = std::max(0, pages);
    _current = std::clamp(_current, 0, std::max(0, _pages - 1));
    rebuildDots();
}

void PageControl::setCurrentPage(int page) {
    _current = std::clamp(page, 0, std::max(0, _pages - 1));
    rebuildDots();
}

void PageControl::setHidesForSinglePage(bool hides) {
    _hidesForSinglePage = hides;
    refreshDots();
}

void PageControl::setPageIndicatorTintColor(const Color& color) {
    _tint = color;
    refreshDots();
}

void PageControl::setCurrentPageIndicatorTintColor(const Color& color) {
    _currentTint = color;
    refreshDots();
}

void PageControl::setPageImage(const Image& image) {
    _pageImage = image;
    refreshDots();
}

void PageControl::setCurrentPageImage(const Image& image) {
    _currentPageImage = image;
    refreshDots();
}

// Keeps the dots that are there and adds or drops only the difference.
void PageControl::rebuildDots() {
    int count = std::min(_pages, dotCapacity());
    // Picks the first page of a window centred on the current page. For example, 10 pages, 5 dots
    // and current page 8 give 8 − 2 = 6, clamped to 5, so pages 5 to 9 show.
    _firstDotPage = std::clamp(_current - count / 2, 0, std::max(0, _pages - count));
    while (static_cast<int>(_dots.size()) > count) {
        _dots.back()->removeFromSuperview();
        _dots.pop_back();
    }
    while (static_cast<int>(_dots.size()) < count) {
        auto dot = make<ImageView>();
        addSubview(dot);
        _dots.push_back(dot);
    }
    refreshDots();
}

int PageControl::dotCapacity() const {
    // Every slot is sized for the wider dot. n dots need n·step − spacing, so the capacity is
    // (width + spacing) / step, rounded down.
    double step = std::max(dotSize(true).width, dotSize(false).width) + DotSpacing;
    return std::max(0, static_cast<int>((width() + DotSpacing) / step));
}

Size PageControl::dotSize(bool current) const {
    const Image& image = current ? _currentPageImage : _pageImage;
    return image.isNull() ? Size{DotSide, DotSide} : image.size();
}

void PageControl::refreshDots() {
    for (int i = 0; i < static_cast<int>(_dots.size()); ++i) {
        bool current = _firstDotPage + i == _current;
        const Image& image = current ? _currentPageImage : _pageImage;
        auto& dot = _dots[static_cast<std::size_t>(i)];
        dot->setImage(image);
        // Without an image, a dot is a tinted circle made by a corner radius of half its side.
        dot->setBackgroundColor(image.isNull() ? (current ? _currentTint : _tint) : Color::clearColor());
        dot->setCornerRadius(image.isNull() ? DotSide / 2 : 0);
        dot->setHidden(!showsDots());
    }
    setNeedsLayout();
}

Size PageControl::sizeForNumberOfPages(int pages) const {
    if (pages <= 0) return {0, DefaultHeight};
    // One current-size dot plus pages − 1 normal dots and the gaps between them.
    double width = dotSize(true).width + (pages - 1) * dotSize(false).width + (pages - 1) * DotSpacing;
    return {width, DefaultHeight};
}

Size PageControl::sizeThatFits(Size size) const {
    (void)size;
    return sizeForNumberOfPages(_pages);
}

void PageControl::layoutSubviews() {
    if (static_cast<int>(_dots.size()) != std::min(_pages, dotCapacity())) rebuildDots();  // the width changed
    // Centres the row on the shown dots, not on all the pages.
    double x = (width() - sizeForNumberOfPages(static_cast<int>(_dots.size())).width) / 2;
    for (int i = 0; i < static_cast<int>(_dots.size()); ++i) {
        Size dot = dotSize(_firstDotPage + i == _current);
        _dots[static_cast<std::size_t>(i)]->setFrame({x, (height() - dot.height) / 2, dot.width, dot.height});
        x += dot.width + DotSpacing;
    }
}

void PageControl::endTracking(const TouchPoint& touch) {
    // Ignores touches that end outside the control, and controls with at most one page.
    if (!bounds().contains(touch.locationIn(this)) || _pages <= 1) return;
    int page = touch.locationIn(this).x < width() / 2 ? _current - 1 : _current + 1;
    // At the first or last page, a tap toward that edge changes nothing and sends no event.
    if (page < 0 || page >= _pages) return;
    setCurrentPage(page);
    sendActions(ControlEvent::ValueChanged);
}

}  // namespace kit
