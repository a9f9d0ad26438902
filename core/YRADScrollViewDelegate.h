#pragma once
// YRADScrollViewDelegate: what a YRADScrollView tells its delegate. Every operation is optional.

namespace kelvora {

class YRADScrollView;

class YRADScrollViewDelegate {
public:
    virtual ~YRADScrollViewDelegate() = default;
    // A tap on the banner, with the page shown.
    virtual void didClickedAtPage(YRADScrollView&, long long /*currentPage*/) {}
    // The page under the middle of the view changed.
    virtual void didScrollToPage(YRADScrollView&, long long /*page*/) {}
    // A swipe came to rest, on the page shown.
    virtual void endScrollToPage(YRADScrollView&, long long /*currentPage*/) {}
};

}  // namespace kelvora
