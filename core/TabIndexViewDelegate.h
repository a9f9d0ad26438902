#pragma once
// What the tab strip tells its owner: the index of a tab the user tapped.

namespace kelvora {

class TabIndexViewDelegate {
public:
    virtual ~TabIndexViewDelegate() = default;
    virtual void tabIndexViewToIndex(long index) { (void)index; }
};

}  // namespace kelvora
