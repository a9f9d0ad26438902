#pragma once
// CycleScrollView: an endless carousel of views handed out by a block. The paging scroll view is
// three pages wide and holds the previous, current and next page; whenever the content reaches
// either end, the current index moves on (wrapping at both ends) and the three views are fetched
// again around it, with the offset back on the middle page. A repeating timer turns a page per
// interval; it is paused while the user drags and until there are pages to show. With no pages
// the carousel shows nothing, cannot be dragged and asks the fetch block for nothing.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kit/foundation/RunLoop.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/View.h"

namespace kit {
class GestureRecognizer;
}

namespace kelvora {

class CycleScrollView : public kit::View, public kit::ScrollViewDelegate {
public:
    using TotalPagesCount = std::function<long long()>;
    using FetchContentViewAtIndex = std::function<kit::View::Ptr(long long index)>;
    using TapAction = std::function<void(long long index)>;

    // A positive animationDuration schedules the turning timer (paused until pages arrive).
    explicit CycleScrollView(kit::Rect frame = {}, double animationDuration = 0);
    ~CycleScrollView() override;
    void didCreate() override;
    std::string typeName() const override { return "CycleScrollView"; }

    const std::shared_ptr<kit::ScrollView>& scrollView() const { return _scrollView; }
    long long currentPageIndex() const { return _currentPageIndex; }
    long long totalPageCount() const { return _totalPageCount; }
    const std::vector<kit::View::Ptr>& contentViews() const { return _contentViews; }
    const kit::Timer& animationTimer() const { return _animationTimer; }
    double animationDuration() const { return _animationDuration; }

    // Reads the count once (the block is not kept) and, with pages, shows them and starts turning.
    // Set the fetch block first.
    void setTotalPagesCount(const TotalPagesCount& totalPagesCount);
    void setFetchContentViewAtIndex(FetchContentViewAtIndex fetch) { _fetchContentViewAtIndex = std::move(fetch); }
    void setTapActionBlock(TapAction tapAction) { _tapActionBlock = std::move(tapAction); }

    // -1 wraps to the last page, the page count to the first; anything else is returned as it is.
    long long getValidNextPageIndexWithPageIndex(long long index) const;
    // Fetches the previous, current and next views into contentViews.
    void setScrollViewContentDataSource();
    // Replaces the scroll view's pages with freshly fetched ones and centres the offset.
    void configContentViews();
    void animationTimerDidFired();
    void contentViewTapAction();

    void scrollViewDidScroll(kit::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(kit::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(kit::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(kit::ScrollView& scrollView, bool willDecelerate) override;

private:
    void removeContentViews();
    void attachTapRecognizer(const kit::View::Ptr& view);

    std::shared_ptr<kit::ScrollView> _scrollView;
    long long _currentPageIndex = 0;
    long long _totalPageCount = 0;
    FetchContentViewAtIndex _fetchContentViewAtIndex;
    TapAction _tapActionBlock;
    std::vector<kit::View::Ptr> _contentViews;
    // The tap recognizers put on fetched views, taken off again before the views are re-placed,
    // so that a view handed out twice does not report one tap twice.
    std::vector<std::pair<std::weak_ptr<kit::View>, std::shared_ptr<kit::GestureRecognizer>>> _tapRecognizers;
    kit::Timer _animationTimer;
    double _animationDuration = 0;
};

}  // namespace kelvora
