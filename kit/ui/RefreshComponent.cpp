/*
 * Holds what the header and footer strips share. attach adds the strip to a scroll view and
 * registers an observer, and scrollViewChanged turns the scroll events into state changes.
 * beginRefreshing and endRefreshing reserve or release space through the subclass hooks. The state
 * moves from Idle to Pulling while a finger drags the content past the strip's height, to
 * Refreshing at the release, and back to Idle on endRefreshing. _spaceReserved pairs each
 * reserveSpace(true) with exactly one reserveSpace(false).
 */
#include "kit/ui/RefreshComponent.h"

#include "kit/ui/Label.h"

namespace kit {

RefreshComponent::RefreshComponent(double height, Block block) : _stripHeight(height), _block(std::move(block)) {}

RefreshComponent::~RefreshComponent() {
    // The scroll view is held weakly. If it is already destroyed, there is no observer left to
    // remove.
    if (auto scroll = _scrollView.lock()) scroll->removeObserver(_observerToken);
}

void RefreshComponent::didCreate() {
    setSize({0, _stripHeight});
    setAutoresizingMask(Autoresizing::FlexibleWidth);
    _statusLabel = make<Label>();
    _statusLabel->setFont(Font::systemFont(14));
    _statusLabel->setTextColor(Color::fromRGB(90, 90, 90));
    _statusLabel->setTextAlignment(TextAlignment::Center);
    _statusLabel->setAutoresizingMask(Autoresizing::FlexibleWidth);
    addSubview(_statusLabel);
    // setState writes to the label, so it can only run once the label exists; it also sizes the
    // label to the strip's bounds.
    setState(RefreshState::Idle);
}

void RefreshComponent::attach(ScrollView& scrollView) {
    // Re-attaching first drops the observer on the previous scroll view, so one strip never hears
    // two views.
    if (auto old = _scrollView.lock()) old->removeObserver(_observerToken);
    _scrollView = std::static_pointer_cast<ScrollView>(scrollView.shared_from_this());
    scrollView.setAlwaysBounceVertical(true);
    scrollView.addSubview(shared_from_this());
    std::weak_ptr<View> weak = weak_from_this();
    // The observer captures a weak pointer, so the scroll view's list does not keep a removed
    // strip alive.
    _observerToken = scrollView.addObserver([weak](ScrollView& scroll, ScrollEvent event) {
        if (auto self = std::static_pointer_cast<RefreshComponent>(weak.lock())) self->scrollViewChanged(scroll, event);
    });
    place(scrollView);
}

void RefreshComponent::scrollViewChanged(ScrollView& scrollView, ScrollEvent event) {
    switch (event) {
    case ScrollEvent::ContentSizeChanged:
    case ScrollEvent::InsetChanged:
        place(scrollView);
        break;
    case ScrollEvent::DidScroll:
        place(scrollView);
        // Only a finger drag arms or disarms the strip; a deceleration passing the threshold does
        // not. Refreshing and NoMoreData refuse pulls through acceptsPulls.
        if (!scrollView.isDragging() || isHidden() || !acceptsPulls()) break;
        // Example: for a 54-point header, a pull of 60 gives Pulling and a pull of 40 gives Idle
        // again.
        setState(pulledDistance(scrollView) >= _stripHeight ? RefreshState::Pulling : RefreshState::Idle);
        break;
    case ScrollEvent::EndingDragging:
        // ScrollView sends EndingDragging before it computes where the content settles, so the
        // inset reserved here is already in place.
        if (_state == RefreshState::Pulling && !isHidden()) beginRefreshing();
        break;
    default:
        break;
    }
}

void RefreshComponent::setState(RefreshState state) {
    _state = state;
    _statusLabel->setText(textFor(state));
    _statusLabel->setFrame(bounds());
}

void RefreshComponent::beginRefreshing() {
    // Repeated calls fire the block only once per refresh.
    if (_state == RefreshState::Refreshing) return;
    setState(RefreshState::Refreshing);
    // The flag keeps a second call from growing the inset twice.
    if (auto scroll = _scrollView.lock(); scroll && !_spaceReserved) {
        _spaceReserved = true;
        reserveSpace(*scroll, true);
    }
    ++_refreshCount;
    if (_block) {
        // Both the strip and the block are copied before the call, so the block may replace _block
        // or remove the strip without destroying what is running.
        auto keep = shared_from_this();  // the block may drop the strip
        auto block = _block;
        block();
    }
}

void RefreshComponent::endRefreshing() {
    if (_state != RefreshState::Refreshing) return;
    setState(RefreshState::Idle);
    // Space is released only if this strip reserved it, so the inset returns exactly to where it
    // was.
    if (auto scroll = _scrollView.lock(); scroll && _spaceReserved) {
        _spaceReserved = false;
        reserveSpace(*scroll, false);
    }
}

}  // namespace kit
