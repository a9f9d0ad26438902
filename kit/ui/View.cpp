/*
 * Implements the view tree: geometry as a frame plus a bounds origin, ordered subviews with raw
 * superview back pointers, deferred layout, hit-testing, coordinate conversion and first-responder
 * handling through the owning window. Frame and bounds setters announce animatable changes,
 * autoresize subviews when the size changes, and queue layout; LayoutQueue batches those requests
 * and lays out each pending view's root at the end of a main-loop turn. Hierarchy changes run the
 * will/did hooks in a fixed order around detaching and inserting, and notify the subtree of a
 * window change only when the window differs. Owning pointers to views are handed out through
 * weak_from_this, so views are meant to live in shared_ptrs.
 */
#include "kit/ui/View.h"

#include <algorithm>

#include "kit/foundation/RunLoop.h"
#include "kit/ui/Animation.h"
#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/Window.h"

namespace kit {

namespace {

// Views waiting for layout. One turn observer on the main loop lays them out at the end of the
// turn; a posted no-op makes sure that turn happens even when nothing else is queued. A loop reset
// drops the observer and the no-op; guards in their captures notice, so the next request installs
// them again.
class LayoutQueue {
public:
    static LayoutQueue& shared() {
        static auto* queue = new LayoutQueue;  // outlives the loop's observers at exit
        return *queue;
    }

    void add(View& view) {
        // The queue holds views weakly, so a view destroyed before the flush is just skipped.
        auto weak = view.weak_from_this();
        if (weak.expired()) return;  // not owned by a shared_ptr: layoutIfNeeded still works
        _pending.push_back(std::move(weak));
        if (!_observing) {
            _observing = true;
            // The guard lives in the observer's capture; when the loop drops the observer,
            // _observing turns false and the next add installs a new one.
            RunLoop::main().addTurnObserver([this, guard = clearedOnDrop(_observing)] { flush(); });
        }
        // No wake is posted during a flush, since the flush's own rounds pick up requests made by
        // layout.
        if (!_wakePosted && !_flushing) {
            _wakePosted = true;
            RunLoop::main().post([guard = clearedOnDrop(_wakePosted)] {});
        }
    }

private:
    // Made in place: a temporary guard would clear the flag as soon as it is copied, and every
    // request would then install another observer, each turn calling them all.
    struct FlagGuard {
        explicit FlagGuard(bool* cleared) : flag(cleared) {}
        FlagGuard(const FlagGuard&) = delete;
        FlagGuard& operator=(const FlagGuard&) = delete;
        ~FlagGuard() { *flag = false; }
        bool* flag;
    };
    static std::shared_ptr<FlagGuard> clearedOnDrop(bool& flag) { return std::make_shared<FlagGuard>(&flag); }

    void flush() {
        // Blocks re-entry if layout code runs the loop's turn observers again.
        if (_flushing) return;
        _flushing = true;
        // Layout may ask for more layout; a few rounds settle it, a loop that never does is cut.
        for (int round = 0; round < 16 && !_pending.empty(); ++round) {
            std::vector<std::weak_ptr<View>> batch;
            // Swapping empties _pending, so requests made while this batch lays out gather for the
            // next round.
            batch.swap(_pending);
            for (auto& weak : batch) {
                // Layout starts at the root, whose layoutIfNeeded reaches the requesting view
                // through the subtree marks.
                if (auto view = weak.lock()) view->rootView()->layoutIfNeeded();
            }
        }
        // Anything still pending after the last round is dropped and not carried into the next
        // turn.
        _pending.clear();
        _flushing = false;
    }

    std::vector<std::weak_ptr<View>> _pending;
    bool _observing = false;
    bool _wakePosted = false;
    bool _flushing = false;
};

Window* windowOf(const View* view) {
    const View* root = view->rootView();
    // Only a tree whose root is a Window has a window; a detached tree gives nullptr.
    return root->isWindow() ? const_cast<Window*>(static_cast<const Window*>(root)) : nullptr;
}

// Distributes a change of the superview's extent over the flexible parts of one axis, in
// proportion to their current lengths (evenly when they are all zero).
void resizeAxis(double& position, double& length, double oldExtent, double newExtent, bool flexibleLead,
                bool flexibleLength, bool flexibleTrail) {
    double delta = newExtent - oldExtent;
    if (delta == 0 || !(flexibleLead || flexibleLength || flexibleTrail)) return;
    double lead = position;
    // The trailing margin is never stored: it takes whatever extent is left after position and
    // length change.
    double trail = oldExtent - position - length;
    double total = (flexibleLead ? lead : 0) + (flexibleLength ? length : 0) + (flexibleTrail ? trail : 0);
    int parts = int(flexibleLead) + int(flexibleLength) + int(flexibleTrail);
    // Example: old extent 100, new 150, position 10, length 30, flexible lead and length: lead 10,
    // trail 60, total 40, delta 50; position becomes 10 + 12.5 = 22.5 and length 30 + 37.5 = 67.5,
    // leaving the trail at 60.
    auto share = [&](double part) { return total > 0 ? delta * part / total : delta / parts; };
    if (flexibleLead) position += share(lead);
    // Shrinking can push the length below zero; it is clamped at 0.
    if (flexibleLength) length = std::max(0.0, length + share(length));
}

}  // namespace

View::View(Rect frame) : _frame(frame) {}

View::~View() {
    // Subviews may outlive this view through other owners, so their raw back pointers are cleared
    // to stop them pointing at a freed view.
    for (auto& subview : _subviews) subview->_superview = nullptr;
    for (auto& recognizer : _gestureRecognizers) recognizer->setView(nullptr);
    Animation::forgetView(this);
}

void View::animate(double duration, std::function<void()> changes, std::function<void(bool)> completion) {
    // This overload and the next pass a delay of 0 and no options where the caller gives none.
    Animation::animate(duration, 0, AnimationOptions::None, std::move(changes), std::move(completion));
}

void View::animate(double duration, double delay, std::function<void()> changes,
                   std::function<void(bool)> completion) {
    Animation::animate(duration, delay, AnimationOptions::None, std::move(changes), std::move(completion));
}

void View::animate(double duration, double delay, AnimationOptions options, std::function<void()> changes,
                   std::function<void(bool)> completion) {
    Animation::animate(duration, delay, options, std::move(changes), std::move(completion));
}

// Geometry ---------------------------------------------------------------------------------------

void View::setFrame(const Rect& frame) {
    // Both properties are announced before _frame changes, so the animation code can read the old
    // values.
    willChangeAnimatable("position");
    willChangeAnimatable("bounds");
    Size oldSize = _frame.size;
    _frame = frame;
    // A pure move neither autoresizes subviews nor asks for layout.
    if (oldSize != frame.size) {
        resizeSubviews(oldSize);
        setNeedsLayout();
    }
}

void View::setBounds(const Rect& bounds) {
    willChangeAnimatable("bounds");
    Size oldSize = _frame.size;
    Point oldOrigin = _boundsOrigin;
    Point center = _frame.center();
    // The center stays fixed while the size changes. Example: center (50, 50) with a 40 by 20
    // bounds gives frame origin (30, 40).
    _frame = {{center.x - bounds.size.width / 2, center.y - bounds.size.height / 2}, bounds.size};
    _boundsOrigin = bounds.origin;
    if (oldSize != bounds.size) resizeSubviews(oldSize);
    // A change of the bounds origin alone scrolls the content, so it asks for layout without
    // resizing subviews.
    if (oldSize != bounds.size || oldOrigin != bounds.origin) setNeedsLayout();
}

void View::setCenter(Point center) {
    willChangeAnimatable("position");
    _frame.origin = {center.x - _frame.size.width / 2, center.y - _frame.size.height / 2};
}

void View::setTransform(const AffineTransform& transform) {
    willChangeAnimatable("transform");
    _transform = transform;
}

void View::setLeft(double x) { setOrigin({x, _frame.origin.y}); }
void View::setTop(double y) { setOrigin({_frame.origin.x, y}); }
void View::setRight(double right) { setLeft(right - _frame.size.width); }
void View::setBottom(double bottom) { setTop(bottom - _frame.size.height); }
void View::setWidth(double width) { setSize({width, _frame.size.height}); }
void View::setHeight(double height) { setSize({_frame.size.width, height}); }
void View::setCenterX(double x) { setCenter({x, centerY()}); }
void View::setCenterY(double y) { setCenter({centerX(), y}); }
void View::setOrigin(Point origin) { setFrame({origin, _frame.size}); }
void View::setSize(Size size) { setFrame({_frame.origin, size}); }

// Appearance -------------------------------------------------------------------------------------

void View::setHidden(bool hidden) {
    _hidden = hidden;
}

void View::setAlpha(double alpha) {
    willChangeAnimatable("opacity");
    _alpha = std::clamp(alpha, 0.0, 1.0);
}

void View::setBackgroundColor(const Color& color) {
    willChangeAnimatable("backgroundColor");
    _backgroundColor = color;
}

Color View::tintColor() const {
    for (const View* view = this; view; view = view->_superview) {
        if (view->_hasTintColor) return view->_tintColor;
    }
    // The walk goes to the root; this fixed RGB colour is used when no view on the way set a tint.
    return Color::fromRGB(0, 122, 255);
}

void View::setTintColor(const Color& color) {
    _tintColor = color;
    _hasTintColor = true;
}

// Identity ---------------------------------------------------------------------------------------

View::Ptr View::viewWithTag(int tag) {
    // Searches depth first, this view before its subviews, in subview order; the first match wins.
    if (_tag == tag) return weak_from_this().lock();
    for (auto& subview : _subviews) {
        if (auto found = subview->viewWithTag(tag)) return found;
    }
    return nullptr;
}

std::string View::accessibilityText() const {
    return _accessibilityLabel.empty() ? displayedText() : _accessibilityLabel;
}

// Hierarchy --------------------------------------------------------------------------------------

View::Ptr View::superview() const {
    // The lock gives nullptr when the superview is not owned by a shared_ptr.
    return _superview ? _superview->weak_from_this().lock() : nullptr;
}

void View::addSubview(const Ptr& view) {
    insertSubviewAtIndex(view, _subviews.size());
}

void View::insertSubviewAt(const Ptr& view, std::size_t index) {
    insertSubviewAtIndex(view, index);
}

void View::insertSubviewBelow(const Ptr& view, const View* sibling) {
    insertSubviewBeside(view, sibling, 0);
}

void View::insertSubviewAbove(const Ptr& view, const View* sibling) {
    insertSubviewBeside(view, sibling, 1);
}

// Inserts just below (offset 0) or above (offset 1) a sibling; on top when there is no such sibling.
void View::insertSubviewBeside(const Ptr& view, const View* sibling, std::size_t offset) {
    auto found = std::find_if(_subviews.begin(), _subviews.end(), [&](const Ptr& v) { return v.get() == sibling; });
    // A missing sibling, a null view, or a view placed beside itself all fall back to addSubview.
    if (found == _subviews.end() || !view || view.get() == sibling) return addSubview(view);
    std::size_t index = std::size_t(found - _subviews.begin()) + offset;
    if (view->_superview == this) {  // its own removal shifts the sibling down by one
        auto current = std::find(_subviews.begin(), _subviews.end(), view);
        // Example: subviews [A, V, B], V placed above B: the index is 3, V sits before B so it
        // becomes 2; after V is erased [A, B] gets V at 2, giving [A, B, V].
        if (current < found) --index;
    }
    insertSubviewAtIndex(view, index);
}

void View::insertSubviewAtIndex(const Ptr& view, std::size_t index) {
    // isDescendantOf also matches the view itself, so adding a view to itself, or an ancestor to
    // its descendant, is ignored.
    if (!view || isDescendantOf(view.get())) return;  // never a cycle
    if (view->_superview == this) {  // a move within this view: no hierarchy hooks
        // The extra reference keeps the view alive between the erase and the insert.
        Ptr keep = view;
        _subviews.erase(std::find(_subviews.begin(), _subviews.end(), view));
        // The index is clamped to the list size, so a large index puts the view on top.
        _subviews.insert(_subviews.begin() + std::ptrdiff_t(std::min(index, _subviews.size())), keep);
        return;
    }
    Ptr keep = view;
    // The old window is read before detaching, while the view can still reach its old root.
    Window* oldWindow = view->_superview ? windowOf(view.get()) : nullptr;
    Window* newWindow = windowOf(this);
    view->willMoveToSuperview(this);
    // Window hooks run before the detach and again after the insert, and only when the window
    // really changes.
    if (oldWindow != newWindow) view->notifyWindowChange(oldWindow, newWindow, false);
    if (view->_superview) view->detachFromSuperview();
    _subviews.insert(_subviews.begin() + std::ptrdiff_t(std::min(index, _subviews.size())), view);
    view->_superview = this;
    didAddSubview(view.get());
    view->didMoveToSuperview();
    if (oldWindow != newWindow) view->notifyWindowChange(oldWindow, newWindow, true);
    // Queues layout for the moved view, which also marks its new ancestors.
    view->setNeedsLayout();
}

void View::exchangeSubviews(std::size_t first, std::size_t second) {
    if (first < _subviews.size() && second < _subviews.size()) std::swap(_subviews[first], _subviews[second]);
}

void View::bringSubviewToFront(const View* view) {
    auto found = std::find_if(_subviews.begin(), _subviews.end(), [&](const Ptr& v) { return v.get() == view; });
    // Rotating moves the view to the end, the top of the drawing order, and keeps the others in
    // their order.
    if (found != _subviews.end()) std::rotate(found, found + 1, _subviews.end());
}

void View::sendSubviewToBack(const View* view) {
    auto found = std::find_if(_subviews.begin(), _subviews.end(), [&](const Ptr& v) { return v.get() == view; });
    if (found != _subviews.end()) std::rotate(_subviews.begin(), found, found + 1);
}

void View::removeFromSuperview() {
    if (!_superview) return;
    // The superview's shared_ptr may be the last owner; the local copy keeps this view alive until
    // the hooks have run.
    Ptr keep = weak_from_this().lock();
    Window* oldWindow = windowOf(this);
    willMoveToSuperview(nullptr);
    if (oldWindow) notifyWindowChange(oldWindow, nullptr, false);
    detachFromSuperview();
    didMoveToSuperview();
    if (oldWindow) notifyWindowChange(oldWindow, nullptr, true);
}

void View::removeAllSubviews() {
    while (!_subviews.empty()) _subviews.back()->removeFromSuperview();
}

void View::detachFromSuperview() {
    View* superview = _superview;
    superview->willRemoveSubview(this);
    // The window is looked up before the superview pointer is cleared; a first responder inside
    // the departing subtree is dropped.
    if (Window* window = windowOf(this)) {
        View* responder = window->firstResponderPointer();
        if (responder && responder->isDescendantOf(this)) window->dropFirstResponder();
    }
    auto& siblings = superview->_subviews;
    auto found = std::find_if(siblings.begin(), siblings.end(), [&](const Ptr& v) { return v.get() == this; });
    if (found != siblings.end()) siblings.erase(found);
    _superview = nullptr;
}

void View::notifyWindowChange(Window* oldWindow, Window* newWindow, bool after) {
    (void)oldWindow;
    if (after) didMoveToWindow(); else willMoveToWindow(newWindow);
    // Iterates a copy, so hooks that add or remove subviews do not disturb the walk.
    auto subviews = _subviews;
    for (auto& subview : subviews) subview->notifyWindowChange(oldWindow, newWindow, after);
}

bool View::isDescendantOf(const View* view) const {
    for (const View* v = this; v; v = v->_superview) {
        if (v == view) return true;
    }
    return false;
}

View* View::rootView() {
    View* view = this;
    while (view->_superview) view = view->_superview;
    return view;
}

const View* View::rootView() const {
    const View* view = this;
    while (view->_superview) view = view->_superview;
    return view;
}

std::shared_ptr<Window> View::window() const {
    Window* window = windowOf(this);
    if (!window) return nullptr;
    return std::static_pointer_cast<Window>(window->weak_from_this().lock());
}

// Layout -----------------------------------------------------------------------------------------

void View::setNeedsLayout() {
    _needsLayout = true;
    // Stops at the first ancestor already marked; the ancestors above it are taken as marked
    // already.
    markNeedsLayoutUpward();
    LayoutQueue::shared().add(*this);
}

void View::markNeedsLayoutUpward() {
    for (View* view = _superview; view && !view->_subtreeNeedsLayout; view = view->_superview) {
        view->_subtreeNeedsLayout = true;
    }
}

void View::layoutIfNeeded() {
    if (!_needsLayout && !_subtreeNeedsLayout) return;
    // Keeps this view alive while layout code may remove it from its superview.
    Ptr keep = weak_from_this().lock();
    if (_needsLayout) {
        // The flag is cleared before layoutSubviews, so a layoutSubviews that asks for layout
        // again is marked for another pass.
        _needsLayout = false;
        layoutSubviews();
    }
    _subtreeNeedsLayout = false;
    // Iterates a copy because layoutSubviews may add or remove subviews.
    auto subviews = _subviews;
    for (auto& subview : subviews) subview->layoutIfNeeded();
}

Size View::sizeThatFits(Size size) const {
    (void)size;
    // Without an override the fit is the current size, so sizeToFit leaves the frame unchanged.
    return _frame.size;
}

void View::sizeToFit() {
    setSize(sizeThatFits(_frame.size));
}

void View::resizeSubviews(Size oldSize) {
    if (!_autoresizesSubviews) return;
    auto subviews = _subviews;
    for (auto& subview : subviews) subview->applyAutoresizing(oldSize, _frame.size);
}

void View::applyAutoresizing(Size oldSuperSize, Size newSuperSize) {
    unsigned mask = _autoresizingMask;
    if (mask == Autoresizing::None) return;
    Rect frame = _frame;
    resizeAxis(frame.origin.x, frame.size.width, oldSuperSize.width, newSuperSize.width,
               mask & Autoresizing::FlexibleLeftMargin, mask & Autoresizing::FlexibleWidth,
               mask & Autoresizing::FlexibleRightMargin);
    resizeAxis(frame.origin.y, frame.size.height, oldSuperSize.height, newSuperSize.height,
               mask & Autoresizing::FlexibleTopMargin, mask & Autoresizing::FlexibleHeight,
               mask & Autoresizing::FlexibleBottomMargin);
    // Setting the frame only on a change avoids announcing animations and queuing layout for
    // subviews that did not move.
    if (frame != _frame) setFrame(frame);
}

// Touches ----------------------------------------------------------------------------------------

View::Ptr View::hitTest(Point point) {
    // A nearly transparent view (alpha below 0.01) is not hit, the same threshold isVisibleInTree
    // uses.
    if (_hidden || _alpha < 0.01 || !_userInteractionEnabled || !pointInside(point)) return nullptr;
    // Subviews are tried last to first, so the frontmost one wins where they overlap.
    for (auto it = _subviews.rbegin(); it != _subviews.rend(); ++it) {
        const View& subview = **it;
        // Converts into the subview's bounds space: subtract its frame origin, then add its bounds
        // origin.
        Point inSubview = point - subview._frame.origin + subview._boundsOrigin;
        if (auto hit = (*it)->hitTest(inSubview)) return hit;
    }
    // A view transparent to touches still lets its subviews be hit, but never returns itself.
    return _transparentToTouches ? nullptr : weak_from_this().lock();
}

bool View::pointInside(Point point) const {
    return bounds().contains(point);
}

void View::addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
    if (!recognizer || recognizer->view() == this) return;
    // A recognizer belongs to one view at a time; adding it here takes it off its old view.
    if (View* old = recognizer->view()) old->removeGestureRecognizer(recognizer.get());
    _gestureRecognizers.push_back(recognizer);
    recognizer->setView(this);
}

void View::removeGestureRecognizer(const GestureRecognizer* recognizer) {
    auto found = std::find_if(_gestureRecognizers.begin(), _gestureRecognizers.end(),
                              [&](const auto& r) { return r.get() == recognizer; });
    if (found == _gestureRecognizers.end()) return;
    auto keep = *found;
    _gestureRecognizers.erase(found);
    // The local copy keeps the recognizer alive until it has been told it has no view.
    keep->setView(nullptr);
}

// Coordinates ------------------------------------------------------------------------------------

Point View::convertPointToRoot(Point point) const {
    for (const View* view = this; view->_superview; view = view->_superview) {
        // The root's own offsets are not applied: the loop stops at the view without a superview,
        // so root coordinates are the root's own.
        point = point - view->_boundsOrigin + view->_frame.origin;
    }
    return point;
}

Point View::convertPointFromRoot(Point point) const {
    std::vector<const View*> chain;
    for (const View* view = this; view->_superview; view = view->_superview) chain.push_back(view);
    // Offsets are undone from the root down, the reverse of convertPointToRoot.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        point = point - (*it)->_frame.origin + (*it)->_boundsOrigin;
    }
    return point;
}

Point View::convertPointTo(Point point, const View* view) const {
    Point inRoot = convertPointToRoot(point);
    return view ? view->convertPointFromRoot(inRoot) : inRoot;
}

Point View::convertPointFrom(Point point, const View* view) const {
    Point inRoot = view ? view->convertPointToRoot(point) : point;
    return convertPointFromRoot(inRoot);
}

Rect View::convertRectTo(const Rect& rect, const View* view) const {
    // Only the origin is translated; the size is kept, and the transform plays no part in these
    // conversions.
    return {convertPointTo(rect.origin, view), rect.size};
}

Rect View::convertRectFrom(const Rect& rect, const View* view) const {
    return {convertPointFrom(rect.origin, view), rect.size};
}

Rect View::visibleRectInRoot() const {
    Rect visible = convertRectTo(bounds(), nullptr);
    for (const View* view = _superview; view; view = view->_superview) {
        // Clipping ancestors cut the rectangle, and the root always does, so the result never
        // extends past the root's bounds.
        if (view->_clipsToBounds || !view->_superview) {
            visible = visible.intersection(view->convertRectTo(view->bounds(), nullptr));
        }
    }
    return visible;
}

bool View::isVisibleInTree() const {
    for (const View* view = this; view; view = view->_superview) {
        if (view->_hidden || view->_alpha < 0.01) return false;
    }
    return true;
}

// Responder --------------------------------------------------------------------------------------

Responder* View::nextResponder() const {
    // A view's controller comes before its superview in the responder chain.
    if (_controller) return _controller;
    return _superview;
}

bool View::becomeFirstResponder() {
    if (!canBecomeFirstResponder()) return false;
    Window* window = windowOf(this);
    return window && window->makeFirstResponder(this);
}

bool View::resignFirstResponder() {
    if (!isFirstResponder()) return true;
    if (!canResignFirstResponder()) return false;
    // isFirstResponder was true, so a window exists here.
    windowOf(this)->dropFirstResponder();
    return true;
}

bool View::isFirstResponder() const {
    Window* window = windowOf(this);
    return window && window->firstResponderPointer() == this;
}

void View::endEditing() {
    Window* window = windowOf(this);
    if (!window) return;
    View* responder = window->firstResponderPointer();
    // Only a first responder inside this subtree is asked to resign, and it may refuse.
    if (responder && responder->isDescendantOf(this)) responder->resignFirstResponder();
}

void View::willChangeAnimatable(const char* property) {
    Animation::willChange(this, property);
}

// Debugging --------------------------------------------------------------------------------------

std::string View::treeDescription() const {
    std::string out;
    appendTreeDescription(out, 0);
    return out;
}

void View::appendTreeDescription(std::string& out, int depth) const {
    // Indents two spaces per depth level, each view on its own line.
    out.append(std::size_t(depth) * 2, ' ');
    out += typeName() + " " + _frame.description();
    if (_tag) out += " tag=" + std::to_string(_tag);
    if (_hidden) out += " hidden";
    if (_alpha < 1) out += " alpha=" + textread::numberText(_alpha);
    std::string text = displayedText();
    if (!text.empty()) out += " \"" + text + "\"";
    out += "\n";
    for (auto& subview : _subviews) subview->appendTreeDescription(out, depth + 1);
}

}  // namespace kit
