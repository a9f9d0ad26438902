/*
 * Supplies the footer's geometry: it sits below the content, measures pulls from the largest
 * content offset and reserves space by growing the bottom inset. NoMoreData is set after
 * endRefreshing, and acceptsPulls rejects pulls in that state until resetNoMoreData.
 */
#include "kit/ui/RefreshFooter.h"

#include <algorithm>

namespace kit {

std::shared_ptr<RefreshFooter> RefreshFooter::attach(ScrollView& scrollView, Block block) {
    return attachNew<RefreshFooter>(scrollView, std::move(block));
}

std::shared_ptr<RefreshFooter> RefreshFooter::of(const ScrollView& scrollView) {
    return firstOf<RefreshFooter>(scrollView);
}

void RefreshFooter::endRefreshingWithNoMoreData() {
    endRefreshing();
    // endRefreshing releases the inset (only from Refreshing), then NoMoreData overrides the Idle
    // it set.
    setState(RefreshState::NoMoreData);
}

void RefreshFooter::resetNoMoreData() {
    if (state() == RefreshState::NoMoreData) setState(RefreshState::Idle);
}

double RefreshFooter::pulledDistance(const ScrollView& scrollView) const {
    // The end of the content as the view rests there (the footer's own reserve excluded).
    double restingEnd = scrollView.maximumContentOffset().y;
    // Example: content 1000 high in a view 600 high with no insets gives a maximum of 400; an
    // offset of 450 is a pull of 50.
    return scrollView.contentOffset().y - restingEnd;
}

void RefreshFooter::place(ScrollView& scrollView) {
    EdgeInsets inset = scrollView.contentInset();
    // While refreshing, the bottom inset includes the footer's own height, so it is added back.
    // Example: height 600 and bottom inset 44 while refreshing gives 600 − 44 + 44 = 600.
    double visible = scrollView.height() - inset.top - inset.bottom + (isRefreshing() ? height() : 0);
    // Content shorter than the visible area puts the footer at the bottom of that area, not right
    // under the last row.
    double top = std::max(scrollView.contentSize().height, visible);
    setFrame({0, top, scrollView.width(), height()});
}

void RefreshFooter::reserveSpace(ScrollView& scrollView, bool reserve) {
    EdgeInsets inset = scrollView.contentInset();
    inset.bottom += reserve ? height() : -height();
    scrollView.setContentInset(inset);
}

std::string RefreshFooter::textFor(RefreshState state) const {
    switch (state) {
    case RefreshState::Pulling: return "松开立即加载更多";
    case RefreshState::Refreshing: return "正在加载更多的数据...";
    case RefreshState::NoMoreData: return "已经全部加载完毕";
    default: return "上拉可以加载更多";
    }
}

}  // namespace kit
