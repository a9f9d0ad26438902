/*
 * Computes the flow layout. prepare walks each section, asking the delegate (or else using the
 * layout's properties) for insets, spacings, header, footer and item sizes, breaks the items into
 * lines across the view and stacks lines, headers and footers along the scrolling axis. Results go
 * into a flat _items list in section order plus one Section record giving each section's first
 * flat index and count; the lookups and itemsIn read only these, so prepare must run again after
 * data or bounds change. Work is done in main/cross terms and turned into x/y by oriented.
 */
#include "kit/ui/CollectionViewFlowLayout.h"

#include <algorithm>
#include <cmath>

#include "kit/ui/CollectionView.h"

namespace kit {

namespace {
// NaN, infinities and negatives become 0, e.g. -5 gives 0.
double nonNegative(double value) { return std::isfinite(value) && value > 0 ? value : 0; }
Size saneSize(Size size) { return {nonNegative(size.width), nonNegative(size.height)}; }
}  // namespace

void CollectionViewFlowLayout::invalidateLayout() {
    // With no attached view the new properties take effect only at the next prepare.
    if (_collectionView) _collectionView->layoutInvalidated();
}

Rect CollectionViewFlowLayout::oriented(double main, double cross, double mainSize, double crossSize) const {
    // Vertical scrolling makes main the y axis and cross the x axis; horizontal swaps them.
    if (_direction == ScrollDirection::Vertical) return {cross, main, crossSize, mainSize};
    return {main, cross, mainSize, crossSize};
}

void CollectionViewFlowLayout::prepare(CollectionView& view) {
    auto source = view.dataSource();
    auto watcher = view.delegate();
    bool vertical = _direction == ScrollDirection::Vertical;
    double crossExtent = vertical ? view.width() : view.height();
    auto crossOf = [vertical](Size size) { return vertical ? size.width : size.height; };
    auto mainOf = [vertical](Size size) { return vertical ? size.height : size.width; };

    _sections.clear();
    _items.clear();
    // With no data source there are no sections and the content is zero long.
    int count = source ? std::max(0, source->numberOfSections(view)) : 0;
    double main = 0;
    std::vector<Size> sizes;
    for (int s = 0; s < count; ++s) {
        Section section;
        section.firstItem = static_cast<int>(_items.size());
        section.items = std::max(0, source->numberOfItems(view, s));
        EdgeInsets inset = watcher ? watcher->insetForSection(view, *this, s) : _sectionInset;
        double lineSpacing = nonNegative(watcher ? watcher->minimumLineSpacingForSection(view, *this, s) : _lineSpacing);
        double itemSpacing = nonNegative(watcher ? watcher->minimumInteritemSpacingForSection(view, *this, s) : _itemSpacing);
        Size header = saneSize(watcher ? watcher->referenceSizeForHeader(view, *this, s) : _headerSize);
        Size footer = saneSize(watcher ? watcher->referenceSizeForFooter(view, *this, s) : _footerSize);

        double headerExtent = mainOf(header);
        // A header spans the whole cross extent, ignoring the insets; with zero extent its Rect
        // stays default.
        if (headerExtent > 0) section.header = oriented(main, 0, headerExtent, crossExtent);
        main += headerExtent + (vertical ? inset.top : inset.left);
        double crossStart = vertical ? inset.left : inset.top;
        // Cross room inside the insets: width 320 with left and right insets of 10 gives 300.
        double available = std::max(0.0, crossExtent - crossStart - (vertical ? inset.right : inset.bottom));

        sizes.resize(static_cast<std::size_t>(section.items));
        for (int i = 0; i < section.items; ++i)
            sizes[static_cast<std::size_t>(i)] = saneSize(watcher ? watcher->sizeForItem(view, *this, IndexPath{s, i}) : _itemSize);
        std::size_t i = 0;
        bool firstLine = true;
        while (i < sizes.size()) {
            double used = crossOf(sizes[i]);
            std::size_t j = i + 1;
            // Greedy fill: the first item always takes the line, even if wider than available, and
            // others follow while they fit with minimum spacing. With 300 available, items 90 wide
            // and spacing 10: 90+10+90+10+90 = 290 fits, a fourth would need 390, so three per
            // line. The 1e-9 keeps an exact fit from being lost to rounding.
            while (j < sizes.size() && used + itemSpacing + crossOf(sizes[j]) <= available + 1e-9) {
                used += itemSpacing + crossOf(sizes[j]);
                ++j;
            }
            double lineExtent = 0;
            for (std::size_t k = i; k < j; ++k) lineExtent = std::max(lineExtent, mainOf(sizes[k]));
            bool lastLine = j == sizes.size();
            double spacing = itemSpacing;
            // Justify by spreading spare room over the gaps: (300-290)/2 adds 5, so with left
            // inset 10 items start at 10, 115 and 220 and end at 310. The last line and one-item
            // lines keep minimum spacing.
            if (!lastLine && j - i > 1) spacing += std::max(0.0, available - used) / static_cast<double>(j - i - 1);
            // Line spacing goes between lines only, not after the top inset.
            if (!firstLine) main += lineSpacing;
            double cross = crossStart;
            for (std::size_t k = i; k < j; ++k) {
                Size size = sizes[k];
                // Each item is centred along the main axis within the line's largest extent.
                Rect frame = oriented(main + (lineExtent - mainOf(size)) / 2, cross, mainOf(size), crossOf(size));
                // All items of a line share lineStart and lineEnd; itemsIn searches _items by
                // lineEnd in this order.
                _items.push_back({frame, main, main + lineExtent, s});
                cross += crossOf(size) + spacing;
            }
            main += lineExtent;
            i = j;
            firstLine = false;
        }
        main += vertical ? inset.bottom : inset.right;
        double footerExtent = mainOf(footer);
        if (footerExtent > 0) section.footer = oriented(main, 0, footerExtent, crossExtent);
        main += footerExtent;
        _sections.push_back(section);
    }
    // The cross extent equals the view's, so content never extends across.
    _contentSize = vertical ? Size{crossExtent, main} : Size{main, crossExtent};
}

int CollectionViewFlowLayout::numberOfItems(int section) const {
    if (section < 0 || section >= static_cast<int>(_sections.size())) return 0;
    return _sections[static_cast<std::size_t>(section)].items;
}

Rect CollectionViewFlowLayout::frameForItem(const IndexPath& indexPath) const {
    // A bad section gives numberOfItems 0, which rejects every row; both cases return an empty
    // Rect.
    if (indexPath.row < 0 || indexPath.row >= numberOfItems(indexPath.section)) return {};
    auto& section = _sections[static_cast<std::size_t>(indexPath.section)];
    return _items[static_cast<std::size_t>(section.firstItem + indexPath.row)].frame;
}

Rect CollectionViewFlowLayout::headerFrame(int section) const {
    if (section < 0 || section >= static_cast<int>(_sections.size())) return {};
    return _sections[static_cast<std::size_t>(section)].header;
}

Rect CollectionViewFlowLayout::footerFrame(int section) const {
    if (section < 0 || section >= static_cast<int>(_sections.size())) return {};
    return _sections[static_cast<std::size_t>(section)].footer;
}

std::vector<IndexPath> CollectionViewFlowLayout::itemsIn(const Rect& rect) const {
    std::vector<IndexPath> found;
    bool vertical = _direction == ScrollDirection::Vertical;
    double start = vertical ? rect.minY() : rect.minX();
    double end = vertical ? rect.maxY() : rect.maxX();
    // upper_bound finds the first item whose line ends after the rect's start; the loop stops at
    // the first line starting at or past its end, and the test below drops empty frames and items
    // beside the rect across.
    auto it = std::upper_bound(_items.begin(), _items.end(), start,
                               [](double value, const Placed& placed) { return value < placed.lineEnd; });
    for (; it != _items.end() && it->lineStart < end; ++it) {
        if (it->frame.isEmpty() || !it->frame.intersects(rect)) continue;
        auto flat = static_cast<int>(it - _items.begin());
        // Flat index minus the section's first flat index gives the row.
        found.push_back({it->section, flat - _sections[static_cast<std::size_t>(it->section)].firstItem});
    }
    return found;
}

}  // namespace kit
