#pragma once
// What the banner carousel tells its owner, and the elements it is given.

#include <string>
#include <variant>
#include <vector>

#include "kit/ui/Image.h"

namespace kelvora {

class InfiniteScrollView;

// One element of the caller's list: a picture already in memory, or the address of one.
using InfiniteScrollItem = std::variant<kit::Image, std::string>;
using InfiniteScrollItems = std::vector<InfiniteScrollItem>;

class InfiniteScrollViewDelegate {
public:
    virtual ~InfiniteScrollViewDelegate() = default;
    // A tap on the shown picture: its index and the caller's elements.
    virtual void didSelectItemAtIndex(InfiniteScrollView& view, long index, const InfiniteScrollItems& imageArray) = 0;
};

}  // namespace kelvora
