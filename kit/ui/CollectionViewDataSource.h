#pragma once
// kit::CollectionViewDataSource: what a collection view asks for its items.

#include <memory>
#include <string>

#include "kit/ui/CollectionReusableView.h"
#include "kit/ui/CollectionViewCell.h"
#include "kit/ui/IndexPath.h"

namespace kit {

class CollectionView;

class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;

    virtual int numberOfSections(CollectionView&) { return 1; }
    virtual int numberOfItems(CollectionView&, int section) = 0;
    virtual std::shared_ptr<CollectionViewCell> cellForItem(CollectionView&, const IndexPath& indexPath) = 0;
    // A section header or footer (kind CollectionView::sectionHeaderKind or sectionFooterKind),
    // asked only where the layout gives it a size.
    virtual std::shared_ptr<CollectionReusableView> viewForSupplementaryElement(CollectionView&, const std::string& /*kind*/,
                                                                               const IndexPath& /*indexPath*/) {
        return nullptr;
    }
};

}  // namespace kit
