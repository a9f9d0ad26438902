#pragma once
// What the image grid tells its owner: which thumbnail (0 first) was tapped.

#include <cstdint>

namespace kelvora {

class SAImageListView;

class SAImageListViewDelegate {
public:
    virtual ~SAImageListViewDelegate() = default;
    virtual void didTapAtIndex(SAImageListView& listView, std::uint64_t index) { (void)listView, (void)index; }
};

}  // namespace kelvora
