#pragma once
// What a store header reports: its check box now shows selected, for the store sectionID.

#include <string>

namespace kelvora {

class GoodsSectionView;

class GoodsSectionDelegate {
public:
    virtual ~GoodsSectionDelegate() = default;
    virtual void select(GoodsSectionView& header, bool selected, const std::string& sectionID) = 0;
};

}  // namespace kelvora
