/*
 * Runs the recognizer state machine. The handleTouch methods pass a touch to the subclass hooks
 * only while the recognizer is enabled, unfinished and holds no pending state. Subclasses call
 * setState; a gesture about to start is checked against its required-to-fail recognizers and its
 * delegate, and may be held in _pendingState until those fail. applyState commits a state, runs
 * the targets for any state but Failed and Possible, and notifies the touch sequence and every
 * dependent. Dependents then either fail or apply their held state.
 */
#include "kit/ui/GestureRecognizer.h"

#include <algorithm>

#include "kit/ui/TouchSequence.h"
#include "kit/ui/View.h"

namespace kit {

GestureRecognizer::GestureRecognizer(Action action) {
    // A null action registers no target.
    if (action) addTarget(std::move(action));
}

GestureRecognizer::~GestureRecognizer() = default;

int GestureRecognizer::addTarget(Action action) {
    // Ids only increase and are never reused, so removeTarget removes just that registration.
    int id = _nextTargetId++;
    _targets.emplace_back(id, std::move(action));
    return id;
}

void GestureRecognizer::removeTarget(int id) {
    std::erase_if(_targets, [id](const auto& target) { return target.first == id; });
}

void GestureRecognizer::setEnabled(bool enabled) {
    _enabled = enabled;
    if (enabled) return;
    // Disabling ends a gesture in progress as cancelled. One not yet begun fails, and any held
    // state is dropped.
    if (_state == State::Began || _state == State::Changed) applyState(State::Cancelled);
    else if (_state == State::Possible) fail();
}

void GestureRecognizer::requireToFail(const std::shared_ptr<GestureRecognizer>& other) {
    if (!other || other.get() == this) return;
    _requiredToFail.push_back(other);
    // The link runs both ways: this checks the other in setState, and the other reports its
    // changes back through requiredRecognizerChanged.
    other->_dependents.push_back(weak_from_this());
}

Point GestureRecognizer::locationInView(const View* view) const {
    return _lastTouch.locationIn(view);
}

void GestureRecognizer::handleTouchBegan(const TouchPoint& touch) {
    // New touches are ignored while a state is held, waiting for a required recognizer to fail.
    if (!_enabled || isFinished() || _pendingState != State::Possible) return;
    _touching = true;
    _lastTouch = touch;
    touchBegan(touch);
}

void GestureRecognizer::handleTouchMoved(const TouchPoint& touch) {
    if (!_touching || isFinished() || _pendingState != State::Possible) return;
    _lastTouch = touch;
    touchMoved(touch);
}

void GestureRecognizer::handleTouchEnded(const TouchPoint& touch) {
    if (!_touching) return;
    _lastTouch = touch;
    if (!isFinished() && _pendingState == State::Possible) touchEnded(touch);
    // _touching is cleared even when the hook is skipped; waitsForFailure on dependents reads it.
    _touching = false;
}

void GestureRecognizer::handleTouchCancelled(const TouchPoint& touch) {
    if (!_touching) return;
    _lastTouch = touch;
    if (!isFinished() && _pendingState == State::Possible) touchCancelled(touch);
    _touching = false;
}

void GestureRecognizer::touchCancelled(const TouchPoint& touch) {
    (void)touch;
    // Default cancellation: a begun gesture is cancelled, one not yet begun fails.
    if (_state == State::Began || _state == State::Changed) setState(State::Cancelled);
    else if (_state == State::Possible) setState(State::Failed);
}

void GestureRecognizer::reset() {
    _state = State::Possible;
    _pendingState = State::Possible;
    // Clears the held state as well, then lets the subclass reset its own state.
    _touching = false;
    didReset();
}

void GestureRecognizer::fail() {
    _pendingState = State::Possible;
    if (_state == State::Possible) applyState(State::Failed);
    else if (_state == State::Began || _state == State::Changed) applyState(State::Cancelled);
}

void GestureRecognizer::setState(State state) {
    // Only a start from Possible goes through the checks below; other changes apply directly.
    bool starting = _state == State::Possible && (state == State::Began || state == State::Ended);
    if (!starting) {
        if (_state == State::Possible && state == State::Changed) return;  // nothing began
        applyState(state);
        return;
    }
    for (auto& weak : _requiredToFail) {
        auto required = weak.lock();
        if (required && (required->_state == State::Began || required->_state == State::Changed ||
                         required->_state == State::Ended)) {
            // A required recognizer that has already begun or ended makes this one fail.
            return applyState(State::Failed);
        }
    }
    auto delegate = _delegate.lock();
    if (delegate && !delegate->gestureRecognizerShouldBegin(*this)) return applyState(State::Failed);
    // A required recognizer still Possible and touching or awaiting holds this start until it
    // settles.
    if (waitsForFailure()) {
        _pendingState = state;
        return;
    }
    applyState(state);
}

bool GestureRecognizer::waitsForFailure() const {
    return std::any_of(_requiredToFail.begin(), _requiredToFail.end(), [](const auto& weak) {
        auto required = weak.lock();
        return required && required->_state == State::Possible && (required->_touching || required->isAwaiting());
    });
}

void GestureRecognizer::applyState(State state) {
    // The strong reference keeps this object alive if a target or dependent drops its last owner
    // during the call.
    auto keep = weak_from_this().lock();
    _state = state;
    if (state != State::Failed && state != State::Possible) runTargets();
    if (auto sequence = _sequence.lock()) sequence->recognizerChanged(*this);
    // Copied because notified dependents may change the list.
    auto dependents = _dependents;
    for (auto& weak : dependents) {
        if (auto dependent = weak.lock()) dependent->requiredRecognizerChanged(*this);
    }
}

void GestureRecognizer::requiredRecognizerChanged(GestureRecognizer& other) {
    // The required recognizer won, so this one fails and its held state is dropped.
    if (other._state == State::Began || other._state == State::Ended) {
        _pendingState = State::Possible;
        if (_state == State::Possible) applyState(State::Failed);
        return;
    }
    // Once every required recognizer has settled, the held state is applied. For example, an end
    // held behind another recognizer happens when that recognizer fails.
    if (other._state != State::Failed || _pendingState == State::Possible || waitsForFailure()) return;
    State pending = _pendingState;
    _pendingState = State::Possible;
    applyState(pending);
}

void GestureRecognizer::runTargets() {
    // Copied so that an action may add or remove targets while they run.
    auto targets = _targets;
    for (auto& [id, action] : targets) {
        if (action) action(*this);
    }
}

}  // namespace kit
