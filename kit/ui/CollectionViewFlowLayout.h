#pragma once
// kit::CollectionViewFlowLayout: items in lines, as the platform's flow layout places them. In
// the vertical direction items fill a line from left to right and lines go down; horizontally
// items fill a column from top to bottom and columns go right. Every line but the last is
// justified (the spare room spread between its items); the last keeps the minimum spacing.
// Items are centred across their line. A section is: header, inset top, lines, inset bottom,
// footer. The delegate may size each item and section; otherwise the properties here apply.

#include <memory>
#include <vector>

#include "kit/ui/Geometry.h"
#include "kit/ui/IndexPath.h"

namespace kit {

class CollectionView;

enum class ScrollDirection { Vertical, Horizontal };

class CollectionViewFlowLayout {
public:
    Size itemSize() const { return _itemSize; }
    void setItemSize(Size size) { _itemSize = size; invalidateLayout(); }
    double minimumLineSpacing() const { return _lineSpacing; }
    void setMinimumLineSpacing(double spacing) { _lineSpacing = spacing; invalidateLayout(); }
    double minimumInteritemSpacing() const { return _itemSpacing; }
    void setMinimumInteritemSpacing(double spacing) { _itemSpacing = spacing; invalidateLayout(); }
    EdgeInsets sectionInset() const { return _sectionInset; }
    void setSectionInset(const EdgeInsets& inset) { _sectionInset = inset; invalidateLayout(); }
    Size headerReferenceSize() const { return _headerSize; }
    void setHeaderReferenceSize(Size size) { _headerSize = size; invalidateLayout(); }
    Size footerReferenceSize() const { return _footerSize; }
    void setFooterReferenceSize(Size size) { _footerSize = size; invalidateLayout(); }
    ScrollDirection scrollDirection() const { return _direction; }
    void setScrollDirection(ScrollDirection direction) { _direction = direction; invalidateLayout(); }

    // The collection view lays out again at its next layout pass.
    void invalidateLayout();
    void setCollectionView(CollectionView* view) { _collectionView = view; }

    // Used by CollectionView: computes every frame for the view's sections and bounds.
    void prepare(CollectionView& view);
    Size contentSize() const { return _contentSize; }
    int numberOfSections() const { return static_cast<int>(_sections.size()); }
    int numberOfItems(int section) const;
    Rect frameForItem(const IndexPath& indexPath) const;  // empty when there is no such item
    Rect headerFrame(int section) const;
    Rect footerFrame(int section) const;
    // Items whose frames meet the rect, in order.
    std::vector<IndexPath> itemsIn(const Rect& rect) const;

private:
    struct Section {
        int firstItem = 0;
        int items = 0;
        Rect header;
        Rect footer;
    };
    struct Placed {
        Rect frame;
        double lineStart = 0;  // along the scrolling direction
        double lineEnd = 0;
        int section = 0;
    };
    Rect oriented(double main, double cross, double mainSize, double crossSize) const;

    Size _itemSize{50, 50};
    double _lineSpacing = 10;
    double _itemSpacing = 10;
    EdgeInsets _sectionInset;
    Size _headerSize;
    Size _footerSize;
    ScrollDirection _direction = ScrollDirection::Vertical;
    CollectionView* _collectionView = nullptr;

    std::vector<Section> _sections;
    std::vector<Placed> _items;
    Size _contentSize;
};

}  // namespace kit
