#include "kit/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "kit/ui/PanGestureRecognizer.h"

namespace kit {

namespace {
// How far content follows the finger beyond its edges while a bouncing view is dragged.
constexpr double rubberBandFactor = 0.5;
// Content keeps moving this many seconds' worth of the release velocity.
constexpr double flickCarry = 0.5;

// A scroll view's pan begins only for a movement along an axis the view can scroll, so that a
// sideways swipe on a vertical list reaches the pager around it.
class PanGate : public GestureRecognizerDelegate {
public:
    explicit PanGate(ScrollView* view) : _view(view) {}
    bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override {
        Point moved = static_cast<PanGestureRecognizer&>(recognizer).translationInView(_view);
        bool sideways = std::abs(moved.x) > std::abs(moved.y);
        return sideways ? _view->canScrollHorizontally() : _view->canScrollVertically();
    }

private:
    ScrollView* _view;  // the scroll view owns the gate
};
}  // namespace

ScrollView::ScrollView(Rect frame) : View(frame) { setClipsToBounds(true); }

ScrollView::~ScrollView() { _scrollTimer.invalidate(); }

void ScrollView::didCreate() {
    std::weak_ptr<View> weak = weak_from_this();
    _pan = make<PanGestureRecognizer>([weak](GestureRecognizer& recognizer) {
        if (auto self = std::static_pointer_cast<ScrollView>(weak.lock())) self->handlePan(recognizer);
    });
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
        dragTo(pan.translationInView(this));
        break;
    case GestureRecognizer::State::Changed:
        dragTo(pan.translationInView(this));
        break;
    case GestureRecognizer::State::Ended:
        endDragging(pan.velocityInView(this));
        break;
    case GestureRecognizer::State::Cancelled:
        endDragging({});
        break;
    default:
        break;
    }
}

// Content ------------------------------------------------------------------------------------

void ScrollView::setContentSize(Size size) {
    if (size == _contentSize) return;
    _contentSize = size;
    if (!_zooming && _zoomScale == 1) _unzoomedContentSize = size;
    contentSizeDidChange();
    notify(ScrollEvent::ContentSizeChanged);
}

void ScrollView::setContentInset(const EdgeInsets& inset) {
    if (inset == _contentInset) return;
    _contentInset = inset;
    notify(ScrollEvent::InsetChanged);
}

Point ScrollView::minimumContentOffset() const { return {-_contentInset.left, -_contentInset.top}; }

Point ScrollView::maximumContentOffset() const {
    Point min = minimumContentOffset();
    return {std::max(min.x, _contentSize.width + _contentInset.right - width()),
            std::max(min.y, _contentSize.height + _contentInset.bottom - height())};
}

Point ScrollView::clampedOffset(Point offset) const {
    Point min = minimumContentOffset();
    Point max = maximumContentOffset();
    return {std::clamp(offset.x, min.x, max.x), std::clamp(offset.y, min.y, max.y)};
}

bool ScrollView::canScrollHorizontally() const {
    return _alwaysBounceHorizontal || _contentSize.width + _contentInset.horizontal() > width();
}

bool ScrollView::canScrollVertically() const {
    return _alwaysBounceVertical || _contentSize.height + _contentInset.vertical() > height();
}

void ScrollView::setContentOffset(Point offset, bool animated) {
    if (_decelerating) {
        _decelerating = false;
        _scrollTimer.invalidate();
    }
    cancelScrollAnimation();
    if (offset == contentOffset()) return;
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
    if (rect.maxX() > offset.x + visible.width) offset.x = rect.maxX() - visible.width;
    if (rect.minX() < offset.x) offset.x = rect.minX();
    if (rect.maxY() > offset.y + visible.height) offset.y = rect.maxY() - visible.height;
    if (rect.minY() < offset.y) offset.y = rect.minY();
    setContentOffset(clampedOffset(offset), animated);
}

void ScrollView::setScrollEnabled(bool enabled) {
    _scrollEnabled = enabled;
    if (_pan) _pan->setEnabled(enabled);
}

void ScrollView::setFrame(const Rect& frame) {
    Point offset = contentOffset();
    View::setFrame(frame);
    if (contentOffset() != offset) contentOffsetDidChange();
}

// Dragging -----------------------------------------------------------------------------------

void ScrollView::beginDragging() {
    if (!_scrollEnabled || _dragging) return;
    if (_decelerating) {
        _decelerating = false;
        _scrollTimer.invalidate();
    }
    cancelScrollAnimation();
    _dragging = true;
    _dragStartOffset = contentOffset();
    if (auto d = delegate()) d->scrollViewWillBeginDragging(*this);
    notify(ScrollEvent::BeganDragging);
}

Point ScrollView::rubberBanded(Point proposed) const {
    Point min = minimumContentOffset();
    Point max = maximumContentOffset();
    auto band = [this](double value, double low, double high) {
        if (!_bounces) return std::clamp(value, low, high);
        if (value < low) return low - (low - value) * rubberBandFactor;
        if (value > high) return high + (value - high) * rubberBandFactor;
        return value;
    };
    return {band(proposed.x, min.x, max.x), band(proposed.y, min.y, max.y)};
}

void ScrollView::dragTo(Point translation) {
    if (!_dragging) return;
    Point proposed = _dragStartOffset;
    if (canScrollHorizontally()) proposed.x -= translation.x;
    if (canScrollVertically()) proposed.y -= translation.y;
    if (_directionalLock) {
        if (std::abs(translation.x) >= std::abs(translation.y)) proposed.y = _dragStartOffset.y;
        else proposed.x = _dragStartOffset.x;
    }
    Point offset = rubberBanded(proposed);
    if (offset != contentOffset()) applyOffset(offset);
}

double ScrollView::pagedTarget(double offset, double start, double velocity, double page, double min,
                               double max) const {
    if (page <= 0) return std::clamp(offset, min, max);
    double startPage = std::round(start / page);
    double target;
    if (velocity <= -pagingFlickVelocity) target = startPage + 1;       // finger moved left/up
    else if (velocity >= pagingFlickVelocity) target = startPage - 1;
    else target = std::round(offset / page);
    target = std::clamp(target, startPage - 1, startPage + 1);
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
    if (canScrollHorizontally()) carried.x -= velocity.x * flickCarry;
    if (canScrollVertically()) carried.y -= velocity.y * flickCarry;
    return clampedOffset(carried);
}

void ScrollView::endDragging(Point velocity) {
    if (!_dragging) return;
    // Observers go first: a refresh header that starts refreshing changes the inset the content
    // settles against.
    notify(ScrollEvent::EndingDragging);
    Point target = dragTarget(velocity);
    auto d = delegate();
    if (d) d->scrollViewWillEndDragging(*this, velocity, target);
    bool decelerate = target != contentOffset();
    _dragging = false;
    if (d) d->scrollViewDidEndDragging(*this, decelerate);
    if (decelerate) startDeceleration(target);
}

void ScrollView::startDeceleration(Point target) {
    _decelerating = true;
    _decelerationTarget = target;
    if (auto d = delegate()) d->scrollViewWillBeginDecelerating(*this);
    std::weak_ptr<View> weak = weak_from_this();
    _scrollTimer = RunLoop::main().after(decelerationDuration, [weak] {
        if (auto self = std::static_pointer_cast<ScrollView>(weak.lock())) self->finishDeceleration();
    });
}

void ScrollView::finishDeceleration() {
    if (!_decelerating) return;
    if (_decelerationTarget != contentOffset()) applyOffset(_decelerationTarget);
    _decelerating = false;
    if (auto d = delegate()) d->scrollViewDidEndDecelerating(*this);
    notify(ScrollEvent::DidEndScrolling);
}

// Zoom ---------------------------------------------------------------------------------------

void ScrollView::setMinimumZoomScale(double scale) {
    if (scale > 0) _minimumZoomScale = scale;
}

void ScrollView::setMaximumZoomScale(double scale) {
    if (scale > 0) _maximumZoomScale = scale;
}

void ScrollView::setZoomScale(double scale, bool animated) {
    auto d = delegate();
    auto zoomView = d ? d->viewForZooming(*this) : nullptr;
    if (!zoomView) return;
    scale = std::clamp(scale, _minimumZoomScale, std::max(_minimumZoomScale, _maximumZoomScale));
    if (scale == _zoomScale) return;
    if (_zoomScale == 1) _unzoomedContentSize = _contentSize.isEmpty() ? zoomView->size() : _contentSize;
    _zoomScale = scale;
    zoomView->setTransform(AffineTransform::scale(scale, scale));
    bool wasZooming = _zooming;
    _zooming = true;  // keeps the unzoomed size while the content size follows the scale
    setContentSize({_unzoomedContentSize.width * scale, _unzoomedContentSize.height * scale});
    _zooming = wasZooming;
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
    _zooming = true;
    d->scrollViewWillBeginZooming(*this, zoomView.get());
    _zooming = false;
    setZoomScale(scale, false);
    d->scrollViewDidEndZooming(*this, zoomView.get(), _zoomScale);
}

// Observers ----------------------------------------------------------------------------------

int ScrollView::addObserver(Observer observer) {
    int token = _nextObserverToken++;
    _observers.emplace_back(token, std::move(observer));
    return token;
}

void ScrollView::removeObserver(int token) {
    std::erase_if(_observers, [token](const auto& entry) { return entry.first == token; });
}

void ScrollView::notify(ScrollEvent event) {
    if (_observers.empty()) return;
    auto observers = _observers;  // an observer may remove itself
    for (auto& [token, observer] : observers)
        if (observer) observer(*this, event);
}

}  // namespace kit
