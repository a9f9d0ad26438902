/*
 * Routes one finger's down, move, up and cancel events, given in root coordinates, to gesture
 * recognizers and then to the touched view. touchBegan cancels any live sequence, lays out the
 * tree, hit-tests once, and gathers the recognizers of the hit view and its ancestors into a
 * TouchSequence that later events reuse without hit-testing again. Each later event goes to every
 * recognizer of the sequence first, then to the view while the sequence says it still receives
 * touches. Ending or cancelling runs finishSequence, which fails idle recognizers, keeps awaiting
 * ones as weak pointers until the next touchBegan decides them, and resets finished ones. The
 * time, point and tap count of each up are kept so the next touch can count as a repeated tap.
 */
#include "kit/ui/TouchDispatcher.h"

#include <algorithm>

#include "kit/foundation/RunLoop.h"
#include "kit/ui/Control.h"
#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/TapGestureRecognizer.h"
#include "kit/ui/TouchSequence.h"
#include "kit/ui/View.h"

namespace kit {

namespace {
// The limits come from the tap recognizer, so the tapCount this dispatcher stamps on touches
// agrees with what tap recognizers accept as a multi-tap.
constexpr double multiTapInterval = TapGestureRecognizer::MaximumTapInterval;
constexpr double multiTapDistance = TapGestureRecognizer::MaximumTapDistance;
}  // namespace

TouchDispatcher::TouchDispatcher(View& root) : _root(root) {}

TouchDispatcher::~TouchDispatcher() = default;

std::shared_ptr<View> TouchDispatcher::touchedView() const {
    return _sequence ? _sequence->view() : nullptr;
}

std::shared_ptr<View> TouchDispatcher::touchBegan(Point point) {
    // Only one finger is tracked, so a new touch while one is live cancels the old sequence before
    // anything else.
    if (_sequence) touchCancelled();
    // Frames must be current before hit-testing, or a view moved by pending layout would be missed
    // or wrongly hit.
    _root.layoutIfNeeded();
    auto hit = _root.hitTest(point);
    if (!hit) return nullptr;

    double now = RunLoop::main().now();
    // Example: the previous up stamped count 2; a touch that begins within multiTapInterval of
    // that up and within multiTapDistance of its point gets tapCount 3, otherwise 1. A cancel sets
    // _lastTapTime far in the past, so the touch after it always starts at 1.
    bool repeat = now - _lastTapTime <= multiTapInterval && point.distanceTo(_lastTapPoint) <= multiTapDistance;
    _touch = TouchPoint{point, point, TouchPhase::Began, repeat ? _lastTapCount + 1 : 1, now, &_root, hit.get()};

    // Recognizers are gathered before the awaiting list is checked, since a waiting recognizer
    // survives only if it is also watching this new touch.
    auto recognizers = recognizersFor(hit.get(), _touch);
    // A recognizer still waiting on an earlier sequence that this touch does not reach has lost.
    for (auto& weak : _awaiting) {
        auto waiting = weak.lock();
        if (waiting && std::find(recognizers.begin(), recognizers.end(), waiting) == recognizers.end()) waiting->fail();
    }
    // Every entry has now either failed or joined the new touch, so none is carried further.
    _awaiting.clear();

    _sequence = std::make_shared<TouchSequence>(hit, recognizers);
    _sequence->setTouch(_touch);
    // All recognizers join the sequence before any of them sees the began event, so one that
    // recognises at once can already make the others fail through the sequence.
    for (auto& recognizer : recognizers) recognizer->joinSequence(_sequence);
    for (auto& recognizer : recognizers) recognizer->handleTouchBegan(_touch);
    // _sequence is tested again here, unlike the later handlers, which hold their own copy of the
    // pointer.
    if (_sequence && _sequence->viewReceivesTouches()) hit->touchesBegan(_touch);
    return hit;
}

// The recognizers of the touched view and of its ancestors, deepest first. A control takes its
// own taps: tap recognizers above an enabled control do not see touches on it.
std::vector<std::shared_ptr<GestureRecognizer>> TouchDispatcher::recognizersFor(View* hit, const TouchPoint& touch) {
    std::vector<std::shared_ptr<GestureRecognizer>> found;
    bool aboveControl = false;
    for (View* view = hit; view; view = view->superviewPointer()) {
        for (auto& recognizer : view->gestureRecognizers()) {
            if (!recognizer->isEnabled()) continue;
            // Only tap recognizers are skipped above a control; other kinds above it still see the
            // touch.
            if (aboveControl && dynamic_cast<TapGestureRecognizer*>(recognizer.get())) continue;
            auto delegate = recognizer->delegate();
            if (delegate && !delegate->shouldReceiveTouch(*recognizer, touch)) continue;
            // A recognizer left finished by an earlier touch is reset so it starts this touch in a
            // fresh state.
            if (recognizer->isFinished()) recognizer->reset();
            found.push_back(recognizer);
        }
        auto control = dynamic_cast<Control*>(view);
        // The flag is set after the control's own recognizers were gathered, so a tap recognizer
        // on the control itself is kept and only those of its ancestors are dropped.
        if (control && control->isEnabled()) aboveControl = true;
    }
    return found;
}

void TouchDispatcher::update(Point point, TouchPhase phase) {
    // The previous location is shifted before the new one is stored so recognizers can compute the
    // step of this event.
    _touch.previousLocation = _touch.location;
    _touch.location = point;
    _touch.phase = phase;
    _touch.timestamp = RunLoop::main().now();
    _sequence->setTouch(_touch);
}

void TouchDispatcher::touchMoved(Point point) {
    if (!_sequence) return;
    // The local copy keeps the sequence alive and in use for the whole event even if _sequence is
    // reset while recognizers or the view handle it.
    auto sequence = _sequence;
    update(point, TouchPhase::Moved);
    for (auto& recognizer : sequence->recognizers()) recognizer->handleTouchMoved(_touch);
    if (sequence->viewReceivesTouches()) sequence->view()->touchesMoved(_touch);
}

void TouchDispatcher::touchEnded(Point point) {
    if (!_sequence) return;
    auto sequence = _sequence;
    update(point, TouchPhase::Ended);
    for (auto& recognizer : sequence->recognizers()) recognizer->handleTouchEnded(_touch);
    if (sequence->viewReceivesTouches()) {
        // Marking the view done before delivering the end means a recognizer that recognises
        // afterwards no longer sends the view a cancel.
        sequence->viewDone();
        sequence->view()->touchesEnded(_touch);
    }
    // The up is recorded whether or not the view received the touch, so a recognizer taking it
    // does not break multi-tap counting.
    _lastTapTime = _touch.timestamp;
    _lastTapPoint = point;
    _lastTapCount = _touch.tapCount;
    finishSequence();
}

void TouchDispatcher::touchCancelled() {
    if (!_sequence) return;
    auto sequence = _sequence;
    _touch.phase = TouchPhase::Cancelled;
    sequence->setTouch(_touch);
    for (auto& recognizer : sequence->recognizers()) recognizer->handleTouchCancelled(_touch);
    if (sequence->viewReceivesTouches()) {
        sequence->viewDone();
        sequence->view()->touchesCancelled(_touch);
    }
    _lastTapTime = -1e9;
    finishSequence();
}

// Recognizers that neither recognised nor wait for more have failed; finished ones start over.
void TouchDispatcher::finishSequence() {
    // The member is cleared first, so isTouching() is already false while recognizers fail or
    // reset below.
    auto sequence = std::move(_sequence);
    _sequence = nullptr;
    for (auto& recognizer : sequence->recognizers()) {
        // Failing happens in a pass of its own so every idle recognizer has failed before the next
        // pass sorts awaiting from finished ones.
        if (recognizer->state() == GestureRecognizer::State::Possible && !recognizer->isAwaiting()) recognizer->fail();
    }
    for (auto& recognizer : sequence->recognizers()) {
        // Awaiting recognizers are held only weakly; if one is destroyed before the next touch,
        // the lock in touchBegan skips it.
        if (recognizer->isAwaiting()) _awaiting.push_back(recognizer);
        else if (recognizer->isFinished()) recognizer->reset();
    }
}

}  // namespace kit
