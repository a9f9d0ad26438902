#pragma once
// kit::ScrollView: a view whose bounds origin is the content offset. Scrolling follows the
// platform's callback order, with every delay on the run loop's clock:
// - a non-animated offset change calls did-scroll at once;
// - an animated one sets the offset at once, calls did-scroll, and did-end-scrolling-animation
//   after animationDuration (a newer change of the offset cancels that callback);
// - a drag gives will-begin-dragging, did-scroll per step, did-end-dragging(willDecelerate) and,
//   when the content still has to move, will-begin-decelerating, did-scroll per frame (1/60 s)
//   and did-end-decelerating: paging settles on a page and a bounce returns to the edge within
//   decelerationDuration; a flick coasts on at the release velocity, slowing frame by frame by
//   the deceleration rate, until it stops (against an edge, with a bounce where it bounces).
// The drag comes through the pan gesture recognizer (kit::ListTouch drives it); beginDragging,
// dragTo and endDragging are the steps it runs.
// A touch on content that moves by itself after a drag (coasting, settling) belongs to the scroll
// view, as on a phone: it stops the content (a coast where it is, a settle at its target; then
// did-end-decelerating), and nothing inside is touched, so a tap meant to stop a list opens no
// row. A still view passes its touches on.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "kit/foundation/RunLoop.h"
#include "kit/ui/ScrollDeceleration.h"
#include "kit/ui/ScrollViewDelegate.h"
#include "kit/ui/View.h"

namespace kit {

class GestureRecognizer;
class GestureRecognizerDelegate;

// What a scroll view reports to its observers (the refresh header and footer) besides its
// delegate.
enum class ScrollEvent { DidScroll, ContentSizeChanged, InsetChanged, BeganDragging, EndingDragging, DidEndScrolling };

class ScrollView : public View {
public:
    static constexpr double animationDuration = 0.3;
    static constexpr double decelerationDuration = 0.3;
    static constexpr double frameInterval = 1.0 / 60;
    // A release faster than this (points per second) turns a paging view to the next page.
    static constexpr double pagingFlickVelocity = 200;

    explicit ScrollView(Rect frame = {});
    ~ScrollView() override;
    void didCreate() override;
    std::string typeName() const override { return "ScrollView"; }

    std::shared_ptr<ScrollViewDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<ScrollViewDelegate>& delegate) { _delegate = delegate; }

    // Content ----------------------------------------------------------------------------------
    Size contentSize() const { return _contentSize; }
    void setContentSize(Size size);
    Point contentOffset() const { return bounds().origin; }
    void setContentOffset(Point offset) { setContentOffset(offset, false); }
    void setContentOffset(Point offset, bool animated);
    EdgeInsets contentInset() const { return _contentInset; }
    void setContentInset(const EdgeInsets& inset);
    EdgeInsets scrollIndicatorInsets() const { return _indicatorInsets; }
    void setScrollIndicatorInsets(const EdgeInsets& insets) { _indicatorInsets = insets; }
    // The offsets the content rests between (the inset included).
    Point minimumContentOffset() const;
    Point maximumContentOffset() const;
    Point clampedOffset(Point offset) const;
    // Scrolls as little as needed to show the rect (content coordinates).
    void scrollRectToVisible(const Rect& rect, bool animated);

    // Behaviour --------------------------------------------------------------------------------
    bool isPagingEnabled() const { return _pagingEnabled; }
    void setPagingEnabled(bool enabled) { _pagingEnabled = enabled; }
    bool bounces() const { return _bounces; }
    void setBounces(bool bounces) { _bounces = bounces; }
    bool alwaysBounceVertical() const { return _alwaysBounceVertical; }
    void setAlwaysBounceVertical(bool bounce) { _alwaysBounceVertical = bounce; }
    bool alwaysBounceHorizontal() const { return _alwaysBounceHorizontal; }
    void setAlwaysBounceHorizontal(bool bounce) { _alwaysBounceHorizontal = bounce; }
    bool isScrollEnabled() const { return _scrollEnabled; }
    void setScrollEnabled(bool enabled);
    bool isDirectionalLockEnabled() const { return _directionalLock; }
    void setDirectionalLockEnabled(bool enabled) { _directionalLock = enabled; }
    bool scrollsToTop() const { return _scrollsToTop; }
    void setScrollsToTop(bool scrolls) { _scrollsToTop = scrolls; }
    bool showsHorizontalScrollIndicator() const { return _showsHorizontalIndicator; }
    void setShowsHorizontalScrollIndicator(bool shows) { _showsHorizontalIndicator = shows; }
    bool showsVerticalScrollIndicator() const { return _showsVerticalIndicator; }
    void setShowsVerticalScrollIndicator(bool shows) { _showsVerticalIndicator = shows; }
    double decelerationRate() const { return _decelerationRate; }
    void setDecelerationRate(double rate) { _decelerationRate = rate; }
    bool delaysContentTouches() const { return _delaysContentTouches; }
    void setDelaysContentTouches(bool delays) { _delaysContentTouches = delays; }
    // Whether a drag can move the content along each axis.
    bool canScrollHorizontally() const;
    bool canScrollVertically() const;

    bool isTracking() const { return _dragging; }
    bool isDragging() const { return _dragging; }
    bool isDecelerating() const { return _decelerating; }
    bool isScrollAnimating() const { return _animating; }

    // Zoom ---------------------------------------------------------------------------------------
    double minimumZoomScale() const { return _minimumZoomScale; }
    void setMinimumZoomScale(double scale);
    double maximumZoomScale() const { return _maximumZoomScale; }
    void setMaximumZoomScale(double scale);
    double zoomScale() const { return _zoomScale; }
    void setZoomScale(double scale, bool animated = false);
    bool bouncesZoom() const { return _bouncesZoom; }
    void setBouncesZoom(bool bounces) { _bouncesZoom = bounces; }
    bool isZooming() const { return _zooming; }
    // A pinch: will-begin-zooming, the scale (within the limits), did-zoom, did-end-zooming.
    void pinch(double scale);

    // The pan recognizer that drags the content; it accepts further targets.
    const std::shared_ptr<GestureRecognizer>& panGestureRecognizer() const { return _pan; }

    // The steps of a drag; translation is the finger's movement since the drag began.
    void beginDragging();
    void dragTo(Point translation);
    void endDragging(Point velocity = {});

    // Observers besides the delegate; the token removes the observer.
    using Observer = std::function<void(ScrollView&, ScrollEvent)>;
    int addObserver(Observer observer);
    void removeObserver(int token);

    void setFrame(const Rect& frame) override;

    Ptr hitTest(Point point) override;
    void touchesBegan(const TouchPoint& touch) override;

protected:
    // Runs after the offset changed and before did-scroll goes out: lists bring in their cells.
    virtual void contentOffsetDidChange() {}
    virtual void contentSizeDidChange() {}
    void notify(ScrollEvent event);

private:
    void applyOffset(Point offset);
    void cancelScrollAnimation();
    void finishScrollAnimation();
    void startDeceleration(Point target);
    void startCoasting(Point velocity);
    void decelerationFrame();
    void stopDeceleration();
    void finishDeceleration();
    bool coasts(Point velocity) const;
    Point rubberBanded(Point proposed) const;
    Point dragTarget(Point velocity) const;
    double pagedTarget(double offset, double start, double velocity, double page, double min, double max) const;
    void handlePan(GestureRecognizer& recognizer);

    std::weak_ptr<ScrollViewDelegate> _delegate;
    Size _contentSize;
    EdgeInsets _contentInset;
    EdgeInsets _indicatorInsets;
    bool _pagingEnabled = false;
    bool _bounces = true;
    bool _alwaysBounceVertical = false;
    bool _alwaysBounceHorizontal = false;
    bool _scrollEnabled = true;
    bool _directionalLock = false;
    bool _scrollsToTop = true;
    bool _showsHorizontalIndicator = true;
    bool _showsVerticalIndicator = true;
    bool _delaysContentTouches = true;
    double _decelerationRate = 0.998;

    bool _dragging = false;
    bool _decelerating = false;
    bool _animating = false;
    Point _dragStartOffset;
    Point _decelerationStart;
    Point _decelerationTarget;
    double _decelerationBegan = 0;
    double _lastFrame = 0;
    std::optional<ScrollDeceleration> _coastX;  // set while a flick coasts
    std::optional<ScrollDeceleration> _coastY;
    Timer _scrollTimer;
    Timer _frameTimer;

    double _minimumZoomScale = 1;
    double _maximumZoomScale = 1;
    double _zoomScale = 1;
    bool _bouncesZoom = true;
    bool _zooming = false;
    Size _unzoomedContentSize;

    std::shared_ptr<GestureRecognizer> _pan;
    std::shared_ptr<GestureRecognizerDelegate> _panGate;
    std::vector<std::pair<int, Observer>> _observers;
    int _nextObserverToken = 1;
};

}  // namespace kit
