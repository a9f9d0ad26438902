/*
 * Slides a header up and down in step with a followed scroll view and keeps the scroll view fitted
 * under it. Each scroll callback turns the offset change into a signed distance, and the two flags
 * stop movement once the header reaches an end.
 */
#include "core/ZTScrollingChildViewController.h"

#include <algorithm>

namespace kelvora {

// Starts a loaded screen with the header counted as fully shown and not hidden.
void ZTScrollingChildViewController::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    _isCollapsed = false;
    _isExpanded = true;
    _Animationing = false;
}

void ZTScrollingChildViewController::followScrollView(const std::shared_ptr<kit::ScrollView>& scrollView,
                                                      const std::shared_ptr<kit::View>& childview) {
    // Both are held weakly, so once either view is gone scrolling moves nothing.
    _scrollview = scrollView;
    _childview = childview;
}

void ZTScrollingChildViewController::scrollViewDidScroll(kit::ScrollView& scrollView) {
    const double y = scrollView.contentOffset().y;
    // Negative when the content scrolls up: last 100 and now 130 give -30, which moves the header
    // 30 up.
    const double distance = _lastPosition - y;
    // Saved before the bounce check, so movement inside a bounce zone is not counted at the next
    // step.
    _lastPosition = y;
    // The bounce zones at either end move nothing.
    if (!(y > 0 && y < scrollView.contentSize().height - scrollView.frame().height())) return;
    auto header = childview();
    auto content = scrollview();
    if (!header || !content) return;
    if (distance < 0 && !_isCollapsed) collapseBy(distance, *header, *content);
    else if (distance > 0 && !_isExpanded) expandBy(distance, *header, *content);
}

void ZTScrollingChildViewController::collapseBy(double distance, kit::View& header, kit::ScrollView& content) {
    // Clamped at minus the height: with height 44 and top -30, a further -20 gives max(-50, -44) =
    // -44, and the header counts as collapsed.
    header.setTop(std::max(header.top() + distance, -header.height()));
    placeContentBelow(header, content);
    _isExpanded = false;
    if (header.top() == -header.height()) _isCollapsed = true;
}

void ZTScrollingChildViewController::expandBy(double distance, kit::View& header, kit::ScrollView& content) {
    // Clamped at 0, the resting place, where the header counts as expanded again.
    header.setTop(std::min(header.top() + distance, 0.0));
    placeContentBelow(header, content);
    _isCollapsed = false;
    if (header.top() == 0) _isExpanded = true;
}

void ZTScrollingChildViewController::placeContentBelow(const kit::View& header, kit::ScrollView& content) {
    const double top = header.bottom();
    // A header bottom of 14 in a 600-high view gives the content y 14 and height 586.
    content.setFrame({0, top, content.width(), view()->height() - top});
}

}  // namespace kelvora
