/*
 * Supplies the default flow-layout sizing answers: each returns the matching property of the
 * layout passed in, ignoring the view, index path and section. A delegate that overrides none of
 * them lays out just as the layout's own properties would.
 */
#include "kit/ui/CollectionViewDelegate.h"

#include "kit/ui/CollectionViewFlowLayout.h"

namespace kit {

// The same size for every index path; overriding this is how items get different sizes.
Size CollectionViewDelegate::sizeForItem(CollectionView&, CollectionViewFlowLayout& layout, const IndexPath&) {
    return layout.itemSize();
}

EdgeInsets CollectionViewDelegate::insetForSection(CollectionView&, CollectionViewFlowLayout& layout, int) {
    return layout.sectionInset();
}

double CollectionViewDelegate::minimumLineSpacingForSection(CollectionView&, CollectionViewFlowLayout& layout, int) {
    return layout.minimumLineSpacing();
}

double CollectionViewDelegate::minimumInteritemSpacingForSection(CollectionView&, CollectionViewFlowLayout& layout, int) {
    return layout.minimumInteritemSpacing();
}

Size CollectionViewDelegate::referenceSizeForHeader(CollectionView&, CollectionViewFlowLayout& layout, int) {
    return layout.headerReferenceSize();
}

Size CollectionViewDelegate::referenceSizeForFooter(CollectionView&, CollectionViewFlowLayout& layout, int) {
    return layout.footerReferenceSize();
}

}  // namespace kit
