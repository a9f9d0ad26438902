#pragma once
// YRADScrollView: a paging banner fed by a data source, reusing its page views. Only the page shown
// and its two neighbours are in place; views two or more positions away are hidden and parked for
// the data source to take again. In endless mode the content is 2000 × n pages wide and a reload
// puts the page shown at position currentPage + 1000 × n, so that the user can scroll about
// 1000 × n pages either way; a position shows the page position mod n.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/YRADScrollViewDataSource.h"
#include "core/YRADScrollViewDelegate.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/View.h"

namespace kelvora {

class YRADScrollView : public kit::View, public kit::ScrollViewDelegate {
public:
    // With clickEvent, a single tap on the banner reports the page shown to the delegate.
    explicit YRADScrollView(kit::Rect frame = {}, bool clickEvent = true);
    void didCreate() override;
    std::string typeName() const override { return "YRADScrollView"; }

    long long currentPage() const { return _currentPage; }
    void setCurrentPage(long long page) { _currentPage = page; }
    bool cycleEnabled() const { return _cycleEnabled; }
    void setCycleEnabled(bool enabled) { _cycleEnabled = enabled; }
    bool scrollEnabled() const { return _scrollView->isScrollEnabled(); }
    void setScrollEnabled(bool enabled) { _scrollView->setScrollEnabled(enabled); }
    std::shared_ptr<YRADScrollViewDataSource> dataSource() const { return _dataSource.lock(); }
    void setDataSource(const std::shared_ptr<YRADScrollViewDataSource>& source) { _dataSource = source; }
    std::shared_ptr<YRADScrollViewDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<YRADScrollViewDelegate>& delegate) { _delegate = delegate; }

    const std::shared_ptr<kit::ScrollView>& scrollView() const { return _scrollView; }
    long long totalPageNumber() const { return _totalPageNumber; }
    long long positionIndex() const { return _positionIndex; }
    // Position -> the page view in place there.
    const std::map<long long, kit::View::Ptr>& onShowViewDictionary() const { return _onShowViewDictionary; }
    const std::vector<kit::View::Ptr>& reusableViewSet() const { return _reusableViewSet; }

    void reloadData();
    // A parked view, taken out of the reuse set; null when none is parked.
    kit::View::Ptr dequeueReusableView();
    void setPageToPositionIndex(long long position);
    // The page at a position, in 0 to n - 1 (0 without pages).
    long long pageFromPositionIndex(long long position) const;
    void prepareViewAtPositionIndex(long long position);
    void handleTap();

    void layoutSubviews() override;
    void scrollViewDidScroll(kit::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(kit::ScrollView& scrollView) override;

    // Parked views beyond this many are dropped rather than kept.
    static constexpr std::size_t reuseCapacity = 4;

private:
    void parkView(const kit::View::Ptr& view);

    long long _currentPage = 0;
    bool _cycleEnabled = true;
    bool _clickEvent = true;
    std::weak_ptr<YRADScrollViewDataSource> _dataSource;
    std::weak_ptr<YRADScrollViewDelegate> _delegate;
    std::vector<kit::View::Ptr> _reusableViewSet;
    std::map<long long, kit::View::Ptr> _onShowViewDictionary;
    std::shared_ptr<kit::ScrollView> _scrollView;
    long long _totalPageNumber = 0;
    long long _positionIndex = 0;
};

}  // namespace kelvora
