/*
 * Declares the callbacks a collection view makes to its delegate: questions about highlighting and
 * selection, notices of selection and display, and the flow layout's per-section and per-item
 * sizing. Every callback has a body, so a delegate overrides only what it needs; the questions
 * answer true by default. ScrollViewDelegate is a virtual base, so an object that also derives
 * from other classes sharing that base holds one copy of it.
 */
#pragma once
// kit::CollectionViewDelegate: what a collection view tells and asks its delegate, with the flow
// layout's sizing operations. Every operation is optional; the sizing defaults answer the
// layout's own properties.

#include <memory>
#include <string>

#include "kit/ui/CollectionReusableView.h"
#include "kit/ui/CollectionViewCell.h"
#include "kit/ui/Geometry.h"
#include "kit/ui/IndexPath.h"
#include "kit/ui/ScrollViewDelegate.h"

namespace kit {

// Forward declarations suffice because both types appear only as references here.
class CollectionView;
class CollectionViewFlowLayout;

class CollectionViewDelegate : public virtual ScrollViewDelegate {
public:
    virtual bool shouldHighlightItem(CollectionView&, const IndexPath&) { return true; }
    virtual bool shouldSelectItem(CollectionView&, const IndexPath&) { return true; }
    virtual void didSelectItem(CollectionView&, const IndexPath&) {}
    virtual void didDeselectItem(CollectionView&, const IndexPath&) {}
    virtual void willDisplayCell(CollectionView&, CollectionViewCell&, const IndexPath&) {}
    virtual void didEndDisplayingCell(CollectionView&, CollectionViewCell&, const IndexPath&) {}
    virtual void willDisplaySupplementaryView(CollectionView&, CollectionReusableView&, const std::string& /*kind*/,
                                              const IndexPath&) {}

    // Flow layout sizing.
    virtual Size sizeForItem(CollectionView&, CollectionViewFlowLayout& layout, const IndexPath&);
    // When a delegate is set, FlowLayout::prepare calls these once per section and sizeForItem
    // once per item on every prepare; non-finite or negative spacings and sizes become zero there,
    // while insets are used as returned.
    virtual EdgeInsets insetForSection(CollectionView&, CollectionViewFlowLayout& layout, int section);
    virtual double minimumLineSpacingForSection(CollectionView&, CollectionViewFlowLayout& layout, int section);
    virtual double minimumInteritemSpacingForSection(CollectionView&, CollectionViewFlowLayout& layout, int section);
    // A zero extent along the scrolling direction leaves the section without a header or footer
    // frame.
    virtual Size referenceSizeForHeader(CollectionView&, CollectionViewFlowLayout& layout, int section);
    virtual Size referenceSizeForFooter(CollectionView&, CollectionViewFlowLayout& layout, int section);
};

}  // namespace kit
