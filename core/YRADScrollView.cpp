/*
 * Places page views supplied by a data source into a paging scroll view. reloadData asks for the
 * page count, parks every view in place, sizes the content and jumps to the current page.
 * Scrolling turns the offset into a position, updates the current page, tells the delegate, and
 * places that position with its two neighbours. Views moved away are hidden and kept in a capped
 * reuse set for dequeueReusableView. didCreate must run before any layout, because it creates
 * _scrollView.
 */
#include "core/YRADScrollView.h"

#include <algorithm>
#include <cstdlib>

#include "kit/ui/TapGestureRecognizer.h"

namespace kelvora {

YRADScrollView::YRADScrollView(kit::Rect frame, bool clickEvent) : kit::View(frame), _clickEvent(clickEvent) {}

void YRADScrollView::didCreate() {
    _reusableViewSet.reserve(reuseCapacity);
    _scrollView = kit::make<kit::ScrollView>(bounds());
    _scrollView->setPagingEnabled(true);
    // shared_from_this requires the banner to be owned by a shared_ptr already when didCreate
    // runs.
    _scrollView->setDelegate(std::static_pointer_cast<YRADScrollView>(shared_from_this()));
    _scrollView->setShowsHorizontalScrollIndicator(false);
    _scrollView->setShowsVerticalScrollIndicator(false);
    addSubview(_scrollView);
    if (_clickEvent) {
        std::weak_ptr<YRADScrollView> weak = std::static_pointer_cast<YRADScrollView>(shared_from_this());
        _scrollView->addGestureRecognizer(std::make_shared<kit::TapGestureRecognizer>([weak](kit::GestureRecognizer&) {
            if (auto self = weak.lock()) self->handleTap();
        }));
    }
}

void YRADScrollView::layoutSubviews() {
    _scrollView->setFrame(bounds());
    // Every layout pass reloads: it asks for the count again and resets the offset to the current
    // page.
    reloadData();
}

void YRADScrollView::reloadData() {
    if (auto source = _dataSource.lock()) {
        if (auto count = source->numberOfViewsForYRADScrollView(*this)) _totalPageNumber = std::max(0LL, *count);
    }
    // The views in place go back to the reuse set rather than lingering under the new ones.
    auto shown = std::move(_onShowViewDictionary);
    // A moved-from map is only valid, not guaranteed empty, so it is cleared before new positions
    // go in.
    _onShowViewDictionary.clear();
    for (const auto& [position, view] : shown) parkView(view);

    long long n = _totalPageNumber;
    // A page kept from the data before the reload may not exist any more.
    if (_currentPage < 0 || _currentPage >= n) _currentPage = 0;
    double width = _scrollView->width();
    if (_cycleEnabled) {
        // Example with n = 5 and current page 2: the content is 10000 widths wide and the position
        // is 5002, which shows page 5002 mod 5 = 2.
        _scrollView->setContentSize({width * 2000.0 * double(n), 0});
        _positionIndex = _currentPage + 1000 * n;
    } else {
        _scrollView->setContentSize({width * double(n), 0});
        _positionIndex = _currentPage;
    }
    _scrollView->setContentOffset({double(_positionIndex) * width, 0});
    if (n > 0) setPageToPositionIndex(_positionIndex);
}

kit::View::Ptr YRADScrollView::dequeueReusableView() {
    if (_reusableViewSet.empty()) return nullptr;
    auto view = _reusableViewSet.back();
    _reusableViewSet.pop_back();
    return view;
}

long long YRADScrollView::pageFromPositionIndex(long long position) const {
    long long n = _totalPageNumber;
    if (n <= 0) return 0;
    // The extra + n keeps negative positions in range; for example, -1 with n = 5 gives (-1 + 5) %
    // 5 = 4.
    return ((position % n) + n) % n;
}

void YRADScrollView::prepareViewAtPositionIndex(long long position) {
    if (!_cycleEnabled && (position < 0 || position >= _totalPageNumber)) return;
    kit::View::Ptr view;
    // A view already in place at this position is only reframed, so no second request goes to the
    // data source.
    if (auto found = _onShowViewDictionary.find(position); found != _onShowViewDictionary.end()) {
        view = found->second;
    } else if (auto source = _dataSource.lock()) {
        view = source->viewForYRADScrollView(*this, pageFromPositionIndex(position));
        if (!view) return;
        _scrollView->addSubview(view);
        _onShowViewDictionary[position] = view;
    }
    if (!view) return;
    double width = _scrollView->width();
    view->setFrame({double(position) * width, 0, width, _scrollView->height()});
    view->setHidden(false);
}

void YRADScrollView::setPageToPositionIndex(long long position) {
    prepareViewAtPositionIndex(position);
    prepareViewAtPositionIndex(position - 1);
    prepareViewAtPositionIndex(position + 1);
    for (auto entry = _onShowViewDictionary.begin(); entry != _onShowViewDictionary.end();) {
        // Keeps positions within one of the target and parks the rest, so at most three views stay
        // in place.
        if (std::llabs(entry->first - position) >= 2) {
            parkView(entry->second);
            entry = _onShowViewDictionary.erase(entry);
        } else {
            entry->second->setHidden(false);
            ++entry;
        }
    }
}

void YRADScrollView::parkView(const kit::View::Ptr& view) {
    view->setHidden(true);
    // A view already parked is not added again, which keeps the set free of duplicates.
    if (std::find(_reusableViewSet.begin(), _reusableViewSet.end(), view) != _reusableViewSet.end()) return;
    if (_reusableViewSet.size() >= reuseCapacity) {
        view->removeFromSuperview();
        return;
    }
    _reusableViewSet.push_back(view);
}

void YRADScrollView::scrollViewDidScroll(kit::ScrollView& scrollView) {
    double width = scrollView.width();
    if (_totalPageNumber <= 0 || width <= 0) return;
    // Adding 0.5 rounds to the nearest page; for example, an offset of 370 with width 320 gives
    // 1.66, so position 1.
    auto position = static_cast<long long>(scrollView.contentOffset().x / width + 0.5);
    if (position == _positionIndex) return;
    // Without cycling, bounces past either end leave the state unchanged.
    if (!_cycleEnabled && (position < 0 || position >= _totalPageNumber)) return;
    _positionIndex = position;
    _currentPage = pageFromPositionIndex(position);
    if (auto delegate = _delegate.lock()) delegate->didScrollToPage(*this, _currentPage);
    setPageToPositionIndex(position);
}

void YRADScrollView::scrollViewDidEndDecelerating(kit::ScrollView&) {
    if (auto delegate = _delegate.lock()) delegate->endScrollToPage(*this, _currentPage);
}

void YRADScrollView::handleTap() {
    if (_totalPageNumber <= 0) return;  // nothing shown, no page to report
    if (auto delegate = _delegate.lock()) delegate->didClickedAtPage(*this, _currentPage);
}

}  // namespace kelvora
