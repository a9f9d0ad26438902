/*
 * Implements a control's target-action registry and turns touch callbacks into control events.
 * Each registration holds a target, an action and an event mask; sendActions runs every
 * registration whose mask overlaps the events sent. The touch handlers keep _touchInside,
 * _tracking and the highlight in step, sending down, drag, up and cancel events; a disabled
 * control ignores touches entirely. The results of beginTracking and continueTracking decide
 * whether tracking carries on through the touch.
 */
#include "kit/ui/Control.h"

#include <algorithm>

namespace kit {

Control::Control(Rect frame) : View(frame) {}

void Control::addTarget(const void* target, Action action, ControlEvent events) {
    // Null actions and empty masks are dropped, so every stored registration can fire.
    if (!action || events == ControlEvent::None) return;
    _registrations.push_back({target, std::move(action), events});
}

void Control::removeTarget(const void* target, ControlEvent events) {
    for (auto& registration : _registrations) {
        // A null target matches every registration; the given bits are cleared from each match and
        // registrations left with no events are erased.
        if (target && registration.target != target) continue;
        registration.events = ControlEvent(unsigned(registration.events) & ~unsigned(events));
    }
    std::erase_if(_registrations, [](const Registration& r) { return r.events == ControlEvent::None; });
}

int Control::actionCount(ControlEvent events) const {
    return int(std::count_if(_registrations.begin(), _registrations.end(),
                             [&](const Registration& r) { return overlaps(r.events, events); }));
}

void Control::sendActions(ControlEvent events) {
    auto keep = weak_from_this().lock();  // an action may remove this control
    // Sending from a copy keeps actions that add or remove targets from changing the list being
    // walked.
    auto registrations = _registrations;
    for (auto& registration : registrations) {
        if (overlaps(registration.events, events)) registration.action(*this);
    }
}

void Control::setEnabled(bool enabled) {
    _enabled = enabled;
    // Disabled touches return early, so a highlight left on here would never be cleared.
    if (!enabled) _highlighted = false;
}

void Control::setSelected(bool selected) {
    _selected = selected;
}

void Control::setHighlighted(bool highlighted) {
    _highlighted = highlighted;
}

ControlState Control::state() const {
    unsigned state = 0;
    if (_highlighted) state |= unsigned(ControlState::Highlighted);
    if (!_enabled) state |= unsigned(ControlState::Disabled);
    if (_selected) state |= unsigned(ControlState::Selected);
    return ControlState(state);
}

bool Control::insideWithSlop(const TouchPoint& touch) const {
    // A negative inset grows the bounds by TouchSlop on each side, so a finger just outside still
    // counts as inside.
    return bounds().insetBy(-TouchSlop, -TouchSlop).contains(touch.locationIn(this));
}

void Control::touchesBegan(const TouchPoint& touch) {
    if (!_enabled) return;
    _touchInside = true;
    _tracking = beginTracking(touch);
    setHighlighted(true);
    // A repeated tap sends TouchDownRepeat together with TouchDown.
    sendActions(touch.tapCount > 1 ? ControlEvent::TouchDown | ControlEvent::TouchDownRepeat : ControlEvent::TouchDown);
}

void Control::touchesMoved(const TouchPoint& touch) {
    if (!_enabled) return;
    bool wasInside = _touchInside;
    _touchInside = insideWithSlop(touch);
    setHighlighted(_touchInside);
    // Once continueTracking returns false, tracking stays off for the rest of the touch.
    if (_tracking) _tracking = continueTracking(touch);
    // Enter or exit goes out only when the inside state flips, before the drag event sent on every
    // move.
    if (wasInside != _touchInside) sendActions(_touchInside ? ControlEvent::TouchDragEnter : ControlEvent::TouchDragExit);
    sendActions(_touchInside ? ControlEvent::TouchDragInside : ControlEvent::TouchDragOutside);
}

void Control::touchesEnded(const TouchPoint& touch) {
    if (!_enabled) return;
    _touchInside = insideWithSlop(touch);
    if (_tracking) endTracking(touch);
    _tracking = false;
    setHighlighted(false);
    // Inside is recomputed at lift, so a release within the slop still sends TouchUpInside.
    sendActions(_touchInside ? ControlEvent::TouchUpInside : ControlEvent::TouchUpOutside);
    _touchInside = false;
}

void Control::touchesCancelled(const TouchPoint& touch) {
    (void)touch;
    if (!_enabled) return;
    if (_tracking) cancelTracking();
    _tracking = false;
    _touchInside = false;
    setHighlighted(false);
    sendActions(ControlEvent::TouchCancel);
}

}  // namespace kit
