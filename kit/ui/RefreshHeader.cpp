/*
 * Supplies the header's geometry: pulls are measured past the top inset, the header hangs just
 * above the content, and refreshing grows the top inset by the header's height so the content
 * rests below it.
 */
#include "kit/ui/RefreshHeader.h"

namespace kit {

std::shared_ptr<RefreshHeader> RefreshHeader::attach(ScrollView& scrollView, Block block) {
    return attachNew<RefreshHeader>(scrollView, std::move(block));
}

std::shared_ptr<RefreshHeader> RefreshHeader::of(const ScrollView& scrollView) {
    return firstOf<RefreshHeader>(scrollView);
}

double RefreshHeader::pulledDistance(const ScrollView& scrollView) const {
    // Example: top inset 0 and offset −60 give a pull of 60; at rest (offset −inset.top) the pull
    // is 0.
    return -(scrollView.contentOffset().y + scrollView.contentInset().top);
}

void RefreshHeader::place(ScrollView& scrollView) {
    double top = -height();
    // While refreshing, inset.top includes the header's height, so this puts the header inside the
    // band that reserveSpace added.
    if (isRefreshing()) top = -scrollView.contentInset().top;
    setFrame({0, top, scrollView.width(), height()});
}

void RefreshHeader::reserveSpace(ScrollView& scrollView, bool reserve) {
    EdgeInsets inset = scrollView.contentInset();
    inset.top += reserve ? height() : -height();
    scrollView.setContentInset(inset);
    Point offset = scrollView.contentOffset();
    // During a drag the finger holds the content, and endDragging settles it against the new
    // inset, so the offset is only moved when no finger is down.
    if (reserve && !scrollView.isDragging()) {
        scrollView.setContentOffset({offset.x, -inset.top}, true);  // brings the header into view
    } else if (!reserve && offset.y < -inset.top) {
        scrollView.setContentOffset({offset.x, -inset.top}, true);
    }
}

std::string RefreshHeader::textFor(RefreshState state) const {
    switch (state) {
    case RefreshState::Pulling: return "松开立即刷新";
    case RefreshState::Refreshing: return "正在刷新数据中...";
    default: return "下拉可以刷新";
    }
}

}  // namespace kit
