#pragma once
// FooterCollectionViewEmptyCell: the empty cell that stands for a filler item of the goods grid.

#include "kit/ui/CollectionViewCell.h"

namespace kelvora {

class FooterCollectionViewEmptyCell : public kit::CollectionViewCell {
public:
    static constexpr const char* reuseIdentifier = "FooterCollectionViewEmptyCell";
    using kit::CollectionViewCell::CollectionViewCell;
    std::string typeName() const override { return "FooterCollectionViewEmptyCell"; }
};

}  // namespace kelvora
