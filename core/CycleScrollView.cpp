/*
 * Keeps a three-page scroll view centred on the current page. Each time the offset reaches the
 * first or third page, the index steps with wrap-around, and all three views are fetched and
 * placed again with the offset reset to the middle. Each timer tick scrolls one page forward,
 * which scrolling then turns into such a step; dragging pauses the timer, and releasing resumes it
 * after one full interval. The page count arrives through setTotalPagesCount, which also switches
 * scrolling and the timer on or off.
 */
#include "core/CycleScrollView.h"

#include "core/TimerAddition.h"
#include "kit/ui/TapGestureRecognizer.h"

namespace kelvora {

CycleScrollView::CycleScrollView(kit::Rect frame, double animationDuration)
    : kit::View(frame), _animationDuration(animationDuration > 0 ? animationDuration : 0) {}

// The timer's block holds the view only weakly; invalidating here stops a scheduled timer from
// firing for a destroyed carousel.
CycleScrollView::~CycleScrollView() {
    _animationTimer.invalidate();
}

void CycleScrollView::didCreate() {
    setAutoresizesSubviews(true);
    _scrollView = kit::make<kit::ScrollView>(bounds());
    _scrollView->setAutoresizingMask(kit::Autoresizing::FlexibleSize | kit::Autoresizing::FlexibleMargins);
    _scrollView->setContentMode(kit::ContentMode::Center);
    _scrollView->setContentSize({3 * _scrollView->width(), _scrollView->height()});
    _scrollView->setPagingEnabled(true);
    _scrollView->setScrollEnabled(false);  // until there are pages
    // shared_from_this is called here rather than in the constructor, where no owning pointer
    // exists yet.
    _scrollView->setDelegate(std::static_pointer_cast<CycleScrollView>(shared_from_this()));
    _scrollView->setContentOffset({_scrollView->width(), 0});
    addSubview(_scrollView);

    if (_animationDuration > 0) {
        std::weak_ptr<CycleScrollView> weak = std::static_pointer_cast<CycleScrollView>(shared_from_this());
        _animationTimer = kit::RunLoop::main().schedule(_animationDuration, true, [weak](kit::Timer&) {
            if (auto self = weak.lock()) self->animationTimerDidFired();
        });
        TimerAddition::pauseTimer(_animationTimer);
    }
}

void CycleScrollView::setTotalPagesCount(const TotalPagesCount& totalPagesCount) {
    if (!totalPagesCount) return;
    _totalPageCount = totalPagesCount();
    // A count below 1, negative counts included, clears the pages and stops both dragging and
    // turning.
    if (_totalPageCount < 1) {
        _totalPageCount = 0;
        _currentPageIndex = 0;
        removeContentViews();
        _scrollView->setScrollEnabled(false);
        TimerAddition::pauseTimer(_animationTimer);
        return;
    }
    // The index survives a new count while it is still in range; otherwise showing starts at the
    // first page.
    if (_currentPageIndex >= _totalPageCount) _currentPageIndex = 0;
    _scrollView->setScrollEnabled(true);
    configContentViews();
    TimerAddition::resumeTimerAfterTimeInterval(_animationTimer, _animationDuration);
}

long long CycleScrollView::getValidNextPageIndexWithPageIndex(long long index) const {
    // Example: with 5 pages, index 0 gets previous 4 and next 1. With 1 page, all three slots ask
    // for page 0, so one view can be handed out three times.
    if (index == -1) return _totalPageCount - 1;
    if (index == _totalPageCount) return 0;
    return index;
}

void CycleScrollView::setScrollViewContentDataSource() {
    long long previous = getValidNextPageIndexWithPageIndex(_currentPageIndex - 1);
    long long next = getValidNextPageIndexWithPageIndex(_currentPageIndex + 1);
    _contentViews.clear();
    if (!_fetchContentViewAtIndex) return;
    for (long long index : {previous, _currentPageIndex, next}) {
        // A page the block has no view for stays empty rather than shifting the others.
        auto view = _fetchContentViewAtIndex(index);
        _contentViews.push_back(view ? view : kit::make<kit::View>());
    }
}

void CycleScrollView::configContentViews() {
    removeContentViews();
    if (_totalPageCount < 1) return;
    setScrollViewContentDataSource();
    double pageWidth = _scrollView->width();
    for (std::size_t k = 0; k < _contentViews.size(); ++k) {
        const auto& view = _contentViews[k];
        view->setUserInteractionEnabled(true);
        attachTapRecognizer(view);
        // Each view keeps its own size and is placed at 0, one and two page widths.
        view->setFrame({double(k) * pageWidth, 0, view->width(), view->height()});
        _scrollView->addSubview(view);
    }
    _scrollView->setContentOffset({pageWidth, 0});
}

void CycleScrollView::removeContentViews() {
    for (auto& [weakView, recognizer] : _tapRecognizers) {
        if (auto view = weakView.lock()) view->removeGestureRecognizer(recognizer.get());
    }
    _tapRecognizers.clear();
    // Iterates over a copy, so removing views cannot disturb the loop over the scroll view's
    // subviews.
    for (const auto& view : std::vector<kit::View::Ptr>(_scrollView->subviews())) view->removeFromSuperview();
}

void CycleScrollView::attachTapRecognizer(const kit::View::Ptr& view) {
    std::weak_ptr<CycleScrollView> weak = std::static_pointer_cast<CycleScrollView>(shared_from_this());
    auto tap = std::make_shared<kit::TapGestureRecognizer>([weak](kit::GestureRecognizer&) {
        if (auto self = weak.lock()) self->contentViewTapAction();
    });
    view->addGestureRecognizer(tap);
    _tapRecognizers.emplace_back(view, tap);
}

void CycleScrollView::animationTimerDidFired() {
    kit::Point offset = _scrollView->contentOffset();
    _scrollView->setContentOffset({offset.x + _scrollView->width(), offset.y}, true);
}

void CycleScrollView::contentViewTapAction() {
    if (_tapActionBlock) _tapActionBlock(_currentPageIndex);
}

void CycleScrollView::scrollViewDidScroll(kit::ScrollView& scrollView) {
    double width = scrollView.width();
    if (_totalPageCount < 1 || width <= 0) return;
    // Example: at width 320, an offset of 640 steps to the next page and 0 to the previous;
    // configContentViews then puts the offset back to 320. x is read once, so one call makes at
    // most one step.
    auto x = static_cast<long long>(scrollView.contentOffset().x);
    if (x >= 2 * width) {
        _currentPageIndex = getValidNextPageIndexWithPageIndex(_currentPageIndex + 1);
        configContentViews();
    }
    if (x <= 0) {
        _currentPageIndex = getValidNextPageIndexWithPageIndex(_currentPageIndex - 1);
        configContentViews();
    }
}

void CycleScrollView::scrollViewDidEndDecelerating(kit::ScrollView& scrollView) {
    scrollView.setContentOffset({scrollView.width(), 0}, true);
}

void CycleScrollView::scrollViewWillBeginDragging(kit::ScrollView&) {
    TimerAddition::pauseTimer(_animationTimer);
}

void CycleScrollView::scrollViewDidEndDragging(kit::ScrollView&, bool) {
    TimerAddition::resumeTimerAfterTimeInterval(_animationTimer, _animationDuration);
}

}  // namespace kelvora
