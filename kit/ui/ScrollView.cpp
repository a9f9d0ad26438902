/*
 * Scrolls by moving the bounds origin (the content offset) in response to a pan, code or zoom. A
 * drag follows the finger from the offset at its start and rubber-bands past the edges. At the
 * release, endDragging chooses between a coast, driven by one ScrollDeceleration per axis, and an
 * eased settle toward a fixed target such as a page, a delegate's target or a bounce back. Both
 * run on a repeating frame timer and end in finishDeceleration. Every offset change goes through
 * applyOffset, which tells the delegate first and then the token-keyed observers.
 */
#include "kit/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "kit/ui/PanGestureRecognizer.h"

namespace kit {

namespace {
// How far content follows the finger beyond its edges while a bouncing view is dragged.
constexpr double rubberBandFactor = 0.5;

// A scroll view's pan begins only for a movement along an axis the view can scroll, so that a
// sideways swipe on a vertical list reaches the pager around it.
class PanGate : public GestureRecognizerDelegate {
public:
    explicit PanGate(ScrollView* view) : _view(view) {}
    bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override {
        Point moved = static_cast<PanGestureRecognizer&>(recognizer).translationInView(_view);
        bool sideways = std::abs(moved.x) > std::abs(moved.y);
        // Example: a movement of (30, 5) is sideways, so the pan begins only if the view can
        // scroll horizontally.
        return sideways ? _view->canScrollHorizontally() : _view->canScrollVertically();
    }

private:
    ScrollView* _view;  // the scroll view owns the gate
};
}  // namespace

// Content outside the bounds is clipped, so scrolling hides what leaves the view.
ScrollView::ScrollView(Rect frame) : View(frame) { setClipsToBounds(true); }

ScrollView::~ScrollView() {
    // The timers are stopped so that none fires for a destroyed view.
    _scrollTimer.invalidate();
    _frameTimer.invalidate();
}

void ScrollView::didCreate() {
    // The pan is built here and not in the constructor because weak_from_this is empty until a
    // shared_ptr owns the view.
    std::weak_ptr<View> weak = weak_from_this();
    _pan = make<PanGestureRecognizer>([weak](GestureRecognizer& recognizer) {
        if (auto self = std::static_pointer_cast<ScrollView>(weak.lock())) self->handlePan(recognizer);
    });
    // Applies a setScrollEnabled call made before the pan existed.
    _pan->setEnabled(_scrollEnabled);
    _panGate = std::make_shared<PanGate>(this);
    _pan->setDelegate(_panGate);
    addGestureRecognizer(_pan);
}

void ScrollView::handlePan(GestureRecognizer& recognizer) {
    auto& pan = static_cast<PanGestureRecognizer&>(recognizer);
    switch (pan.state()) {
    case GestureRecognizer::State::Began:
        beginDragging();
        // Began also applies the translation already recognized, so the first movement is not
        // lost.
        dragTo(pan.translationInView(this));
        break;
    case GestureRecognizer::State::Changed:
        dragTo(pan.translationInView(this));
        break;
    case GestureRecognizer::State::Ended:
        endDragging(pan.velocityInView(this));
        break;
    case GestureRecognizer::State::Cancelled:
        // A cancelled pan ends with zero velocity, so it never flicks.
        endDragging({});
        break;
    default:
        break;
    }
}

// Content ------------------------------------------------------------------------------------

void ScrollView::setContentSize(Size size) {
    // An unchanged size returns early and sends no notification.
    if (size == _contentSize) return;
    _contentSize = size;
    // Outside zooming, the size is recorded as the unzoomed size that setZoomScale scales from.
    if (!_zooming && _zoomScale == 1) _unzoomedContentSize = size;
    contentSizeDidChange();
    notify(ScrollEvent::ContentSizeChanged);
}

void ScrollView::setContentInset(const EdgeInsets& inset) {
    if (inset == _contentInset) return;
    _contentInset = inset;
    notify(ScrollEvent::InsetChanged);
}

// Example: a top inset of 64 gives a minimum y of −64, so the content can rest below a bar.
Point ScrollView::minimumContentOffset() const { return {-_contentInset.left, -_contentInset.top}; }

Point ScrollView::maximumContentOffset() const {
    Point min = minimumContentOffset();
    // Example: content 1000 high, bottom inset 0 and view 600 high give a maximum of 400; content
    // shorter than the view gives the minimum.
    return {std::max(min.x, _contentSize.width + _contentInset.right - width()),
            std::max(min.y, _contentSize.height + _contentInset.bottom - height())};
}

Point ScrollView::clampedOffset(Point offset) const {
    Point min = minimumContentOffset();
    Point max = maximumContentOffset();
    return {std::clamp(offset.x, min.x, max.x), std::clamp(offset.y, min.y, max.y)};
}

bool ScrollView::canScrollHorizontally() const {
    // alwaysBounce lets even short content be dragged.
    return _alwaysBounceHorizontal || _contentSize.width + _contentInset.horizontal() > width();
}

bool ScrollView::canScrollVertically() const {
    return _alwaysBounceVertical || _contentSize.height + _contentInset.vertical() > height();
}

// An offset set in code ends a deceleration, unless it leaves the content where it is.
void ScrollView::setContentOffset(Point offset, bool animated) {
    // Setting the current offset only cancels a scroll animation; a running deceleration goes on.
    if (offset == contentOffset()) {
        cancelScrollAnimation();
        return;
    }
    stopDeceleration();
    cancelScrollAnimation();
    // The offset jumps at once; "animated" only delays the end-of-animation callbacks by
    // animationDuration.
    applyOffset(offset);
    if (!animated) return;
    _animating = true;
    std::weak_ptr<View> weak = weak_from_this();
    _scrollTimer = RunLoop::main().after(animationDuration, [weak] {
        if (auto self = std::static_pointer_cast<ScrollView>(weak.lock())) self->finishScrollAnimation();
    });
}

void ScrollView::applyOffset(Point offset) {
    willChangeAnimatable("contentOffset");
    Rect b = bounds();
    b.origin = offset;
    setBounds(b);
    contentOffsetDidChange();
    // The delegate hears of the scroll before the observers do.
    if (auto d = delegate()) d->scrollViewDidScroll(*this);
    notify(ScrollEvent::DidScroll);
}

void ScrollView::cancelScrollAnimation() {
    if (!_animating) return;
    _animating = false;
    _scrollTimer.invalidate();
}

void ScrollView::finishScrollAnimation() {
    _animating = false;
    if (auto d = delegate()) d->scrollViewDidEndScrollingAnimation(*this);
    notify(ScrollEvent::DidEndScrolling);
}

void ScrollView::scrollRectToVisible(const Rect& rect, bool animated) {
    Point offset = contentOffset();
    Size visible = size();
    // The far edge is checked first, so a rect wider than the view shows its near (min) edge.
    // Example: width 300, offset 0, rect x 250..400 gives offset 100.
    if (rect.maxX() > offset.x + visible.width) offset.x = rect.maxX() - visible.width;
    if (rect.minX() < offset.x) offset.x = rect.minX();
    if (rect.maxY() > offset.y + visible.height) offset.y = rect.maxY() - visible.height;
    if (rect.minY() < offset.y) offset.y = rect.minY();
    // The result is clamped, so revealing a rect never scrolls past the edges.
    setContentOffset(clampedOffset(offset), animated);
}

void ScrollView::setScrollEnabled(bool enabled) {
    _scrollEnabled = enabled;
    // _pan is null before didCreate, and the flag is applied there.
    if (_pan) _pan->setEnabled(enabled);
}

void ScrollView::setFrame(const Rect& frame) {
    Point offset = contentOffset();
    View::setFrame(frame);
    // View::setFrame can shift the bounds origin, and the hook runs only when it did.
    if (contentOffset() != offset) contentOffsetDidChange();
}

// Touches ------------------------------------------------------------------------------------

View::Ptr ScrollView::hitTest(Point point) {
    auto hit = View::hitTest(point);
    // While the content moves on, every touch inside goes to the scroll view itself, so the first
    // tap stops the motion instead of reaching a row.
    if (hit && _decelerating) return weak_from_this().lock();
    return hit;
}

void ScrollView::touchesBegan(const TouchPoint& touch) {
    if (!_decelerating) return View::touchesBegan(touch);
    // A coast stops where it is, within the edges; a settle (a page, a bounce) ends at its target.
    Point rest = clampedOffset(contentOffset());
    // A coast stops where it is, clamped inside the edges; a settle is put at its target by
    // finishDeceleration.
    if (_coastX && rest != contentOffset()) applyOffset(rest);
    finishDeceleration();
}

// Dragging -----------------------------------------------------------------------------------

void ScrollView::beginDragging() {
    // A disabled view or a drag already under way ignores the call.
    if (!_scrollEnabled || _dragging) return;
    stopDeceleration();
    cancelScrollAnimation();
    _dragging = true;
    // Later translations are measured from this offset.
    _dragStartOffset = contentOffset();
    if (auto d = delegate()) d->scrollViewWillBeginDragging(*this);
    notify(ScrollEvent::BeganDragging);
}

Point ScrollView::rubberBanded(Point proposed) const {
    Point min = minimumContentOffset();
    Point max = maximumContentOffset();
    auto band = [this](double value, double low, double high) {
        if (!_bounces) return std::clamp(value, low, high);
        // Example: minimum 0 and proposed −40 give −20, half the overshoot.
        if (value < low) return low - (low - value) * rubberBandFactor;
        if (value > high) return high + (value - high) * rubberBandFactor;
        return value;
    };
    return {band(proposed.x, min.x, max.x), band(proposed.y, min.y, max.y)};
}

void ScrollView::dragTo(Point translation) {
    if (!_dragging) return;
    Point proposed = _dragStartOffset;
    // An axis that cannot scroll keeps its start offset.
    if (canScrollHorizontally()) proposed.x -= translation.x;
    if (canScrollVertically()) proposed.y -= translation.y;
    if (_directionalLock) {
        // With the directional lock, a tie goes to horizontal movement.
        if (std::abs(translation.x) >= std::abs(translation.y)) proposed.y = _dragStartOffset.y;
        else proposed.x = _dragStartOffset.x;
    }
    Point offset = rubberBanded(proposed);
    if (offset != contentOffset()) applyOffset(offset);
}

double ScrollView::pagedTarget(double offset, double start, double velocity, double page, double min,
                               double max) const {
    // A page size of zero or less falls back to the clamped offset.
    if (page <= 0) return std::clamp(offset, min, max);
    double startPage = std::round(start / page);
    double target;
    // A negative finger velocity moves the offset forward, to the next page.
    if (velocity <= -pagingFlickVelocity) target = startPage + 1;       // finger moved left/up
    else if (velocity >= pagingFlickVelocity) target = startPage - 1;
    else target = std::round(offset / page);
    // A release never moves more than one page from where the drag began.
    target = std::clamp(target, startPage - 1, startPage + 1);
    // Example: maximum 640 and page 320 give ceil((960 − ε)/320) − 1 = 2, pages 0..2. The ε keeps
    // an exact multiple from adding a page.
    double lastPage = std::max(0.0, std::ceil((max + page - 1e-9) / page) - 1);
    target = std::clamp(target, 0.0, lastPage);
    return std::clamp(target * page, min, max);
}

Point ScrollView::dragTarget(Point velocity) const {
    Point offset = contentOffset();
    Point min = minimumContentOffset();
    Point max = maximumContentOffset();
    if (_pagingEnabled) {
        return {pagedTarget(offset.x, _dragStartOffset.x, velocity.x, width(), min.x, max.x),
                pagedTarget(offset.y, _dragStartOffset.y, velocity.y, height(), min.y, max.y)};
    }
    Point carried = offset;
    // The finger's distance is subtracted because the offset moves opposite to the finger.
    if (canScrollHorizontally()) carried.x -= ScrollDeceleration::distance(velocity.x, _decelerationRate);
    if (canScrollVertically()) carried.y -= ScrollDeceleration::distance(velocity.y, _decelerationRate);
    // The target lies within the edges, though a bouncing coast may still overshoot them.
    return clampedOffset(carried);
}

void ScrollView::endDragging(Point velocity) {
    if (!_dragging) return;
    // Observers go first: a refresh header that starts refreshing changes the inset the content
    // settles against.
    notify(ScrollEvent::EndingDragging);
    Point target = dragTarget(velocity);
    Point foreseen = target;
    auto d = delegate();
    // The delegate may change target, and the comparison with foreseen detects that.
    if (d) d->scrollViewWillEndDragging(*this, velocity, target);
    // A flick coasts on by itself, unless pages or the delegate decide where the content stops.
    bool coasting = !_pagingEnabled && target == foreseen && coasts(velocity);
    // A slow release past an edge still decelerates: the clamped target differs from the offset,
    // so it settles back.
    bool decelerate = coasting || target != contentOffset();
    // Dragging is cleared before scrollViewDidEndDragging, so the delegate sees the drag over.
    _dragging = false;
    if (d) d->scrollViewDidEndDragging(*this, decelerate);
    if (!decelerate) return;
    if (coasting) startCoasting(velocity);
    else startDeceleration(target);
}

// An axis coasts when the release is fast enough to move it and it has somewhere to go (past an
// edge only where the view bounces).
bool ScrollView::coasts(Point velocity) const {
    Point offset = contentOffset();
    Point rest = dragTarget(velocity);
    bool x = canScrollHorizontally() && ScrollDeceleration::moves(velocity.x, _decelerationRate) &&
             (_bounces || rest.x != offset.x);
    bool y = canScrollVertically() && ScrollDeceleration::moves(velocity.y, _decelerationRate) &&
             (_bounces || rest.y != offset.y);
    return x || y;
}

void ScrollView::startDeceleration(Point target) {
    _decelerating = true;
    _decelerationStart = contentOffset();
    _decelerationTarget = target;
    _decelerationBegan = RunLoop::main().now();
    if (auto d = delegate()) d->scrollViewWillBeginDecelerating(*this);
    std::weak_ptr<View> weak = weak_from_this();
    // Besides the frame timer, this timer finishes the settle, so the content lands exactly on the
    // target at decelerationDuration.
    _scrollTimer = RunLoop::main().after(decelerationDuration, [weak] {
        if (auto self = std::static_pointer_cast<ScrollView>(weak.lock())) self->finishDeceleration();
    });
    _frameTimer = RunLoop::main().schedule(frameInterval, true, [weak](Timer&) {
        if (auto self = std::static_pointer_cast<ScrollView>(weak.lock())) self->decelerationFrame();
    });
}

// The content moves on from where the finger left it (the finger's velocity is the opposite of
// the offset's).
void ScrollView::startCoasting(Point velocity) {
    Point offset = contentOffset();
    // The sign is flipped because the offset moves opposite to the finger; an axis that cannot
    // scroll gets zero velocity.
    _coastX.emplace(offset.x, canScrollHorizontally() ? -velocity.x : 0, _decelerationRate, _bounces);
    _coastY.emplace(offset.y, canScrollVertically() ? -velocity.y : 0, _decelerationRate, _bounces);
    _decelerating = true;
    _lastFrame = RunLoop::main().now();
    if (auto d = delegate()) d->scrollViewWillBeginDecelerating(*this);
    // scrollViewWillBeginDecelerating may call stopDeceleration, and then no frame timer starts.
    if (!_decelerating) return;  // the delegate stopped it
    std::weak_ptr<View> weak = weak_from_this();
    _frameTimer = RunLoop::main().schedule(frameInterval, true, [weak](Timer&) {
        if (auto self = std::static_pointer_cast<ScrollView>(weak.lock())) self->decelerationFrame();
    });
}

void ScrollView::decelerationFrame() {
    if (!_decelerating) return;
    double now = RunLoop::main().now();
    // A settle has no coast steppers, so it takes this branch.
    if (!_coastX || !_coastY) {
        // Settling: eased out from the release to the target, reached at decelerationDuration.
        double progress = std::clamp((now - _decelerationBegan) / decelerationDuration, 0.0, 1.0);
        // Cubic ease-out: a progress of 0.5 gives 0.875 of the way.
        double eased = 1 - std::pow(1 - progress, 3);
        Point next{_decelerationStart.x + (_decelerationTarget.x - _decelerationStart.x) * eased,
                   _decelerationStart.y + (_decelerationTarget.y - _decelerationStart.y) * eased};
        // At progress 1 the last step is left to finishDeceleration, which puts the content on the
        // target.
        if (progress < 1 && next != contentOffset()) applyOffset(next);
        return;
    }
    // Each step uses the real time elapsed since the last frame, so late frames do not change the
    // distance covered.
    double elapsed = now - _lastFrame;
    _lastFrame = now;
    Point min = minimumContentOffset();
    Point max = maximumContentOffset();
    _coastX->step(elapsed, min.x, max.x);
    _coastY->step(elapsed, min.y, max.y);
    Point next{_coastX->position(), _coastY->position()};
    bool finished = _coastX->isFinished() && _coastY->isFinished();
    if (next != contentOffset()) applyOffset(next);
    if (finished) finishDeceleration();
}

void ScrollView::stopDeceleration() {
    _decelerating = false;
    // stopDeceleration ends the motion silently; finishDeceleration also tells the delegate and
    // the observers.
    _scrollTimer.invalidate();
    _frameTimer.invalidate();
    _coastX.reset();
    _coastY.reset();
}

void ScrollView::finishDeceleration() {
    if (!_decelerating) return;
    bool settling = !_coastX;
    // Only a settle jumps to its target here; a coast ends where its steppers left it.
    if (settling && _decelerationTarget != contentOffset()) applyOffset(_decelerationTarget);
    stopDeceleration();
    if (auto d = delegate()) d->scrollViewDidEndDecelerating(*this);
    notify(ScrollEvent::DidEndScrolling);
}

// Zoom ---------------------------------------------------------------------------------------

void ScrollView::setMinimumZoomScale(double scale) {
    // A scale of zero or less is ignored.
    if (scale > 0) _minimumZoomScale = scale;
}

void ScrollView::setMaximumZoomScale(double scale) {
    if (scale > 0) _maximumZoomScale = scale;
}

void ScrollView::setZoomScale(double scale, bool animated) {
    auto d = delegate();
    auto zoomView = d ? d->viewForZooming(*this) : nullptr;
    if (!zoomView) return;
    // If the maximum is below the minimum, the upper bound becomes the minimum, so the clamp still
    // has a valid range.
    scale = std::clamp(scale, _minimumZoomScale, std::max(_minimumZoomScale, _maximumZoomScale));
    if (scale == _zoomScale) return;
    // Leaving scale 1 records the size to scale from, or the zoom view's own size when there is no
    // content size yet.
    if (_zoomScale == 1) _unzoomedContentSize = _contentSize.isEmpty() ? zoomView->size() : _contentSize;
    _zoomScale = scale;
    zoomView->setTransform(AffineTransform::scale(scale, scale));
    bool wasZooming = _zooming;
    _zooming = true;  // keeps the unzoomed size while the content size follows the scale
    setContentSize({_unzoomedContentSize.width * scale, _unzoomedContentSize.height * scale});
    _zooming = wasZooming;
    // Zooming out can shrink the content below the current offset, so the offset is pulled back
    // inside the edges.
    Point clamped = clampedOffset(contentOffset());
    if (clamped != contentOffset()) applyOffset(clamped);
    d->scrollViewDidZoom(*this);
    if (animated) {
        std::weak_ptr<View> weak = weak_from_this();
        RunLoop::main().after(animationDuration, [weak, scale] {
            auto self = std::static_pointer_cast<ScrollView>(weak.lock());
            auto delegate = self ? self->delegate() : nullptr;
            if (!delegate) return;
            auto view = delegate->viewForZooming(*self);
            delegate->scrollViewDidEndZooming(*self, view.get(), scale);
        });
    }
}

void ScrollView::pinch(double scale) {
    auto d = delegate();
    auto zoomView = d ? d->viewForZooming(*this) : nullptr;
    if (!zoomView || !_scrollEnabled) return;
    // The flag is set only while the will-begin callback runs.
    _zooming = true;
    d->scrollViewWillBeginZooming(*this, zoomView.get());
    _zooming = false;
    setZoomScale(scale, false);
    d->scrollViewDidEndZooming(*this, zoomView.get(), _zoomScale);
}

// Observers ----------------------------------------------------------------------------------

int ScrollView::addObserver(Observer observer) {
    // Tokens keep increasing and are never reused, so removing a stale token cannot remove a newer
    // observer.
    int token = _nextObserverToken++;
    _observers.emplace_back(token, std::move(observer));
    return token;
}

void ScrollView::removeObserver(int token) {
    // An unknown token removes nothing.
    std::erase_if(_observers, [token](const auto& entry) { return entry.first == token; });
}

void ScrollView::notify(ScrollEvent event) {
    if (_observers.empty()) return;
    // Observers added during the loop are called only from the next event on.
    auto observers = _observers;  // an observer may remove itself
    for (auto& [token, observer] : observers)
        if (observer) observer(*this, event);
}

}  // namespace kit
