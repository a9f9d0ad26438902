#pragma once
// What the goods page header tells its owner: a tap on the promotion rules row and a tap on a
// banner picture. Both are optional.

#include <string>

namespace kit {
class ScrollView;
}

namespace kelvora {

class GoodsDetailView;

class GoodsDetailDelegate {
public:
    virtual ~GoodsDetailDelegate() = default;
    // The rules row was tapped; rulesID is the record's promotion identifier (sp_id).
    virtual void rulesID(GoodsDetailView& view, const std::string& rulesID) { (void)view; (void)rulesID; }
    // The banner was tapped while showing page index.
    virtual void didTapBannerAtIndex(GoodsDetailView& view, kit::ScrollView& bannerView, unsigned long index) {
        (void)view; (void)bannerView; (void)index;
    }
};

}  // namespace kelvora
