#pragma once
// YRADScrollViewDataSource: supplies the pages of a YRADScrollView. Both operations are optional.

#include <memory>
#include <optional>

#include "kit/ui/View.h"

namespace kelvora {

class YRADScrollView;

class YRADScrollViewDataSource {
public:
    virtual ~YRADScrollViewDataSource() = default;
    // The number of pages; nullopt when the source does not say (the view keeps its count).
    virtual std::optional<long long> numberOfViewsForYRADScrollView(YRADScrollView&) { return std::nullopt; }
    // The view of a page, possibly one taken from dequeueReusableView(); null leaves the page empty.
    virtual kit::View::Ptr viewForYRADScrollView(YRADScrollView&, long long /*page*/) { return nullptr; }
};

}  // namespace kelvora
