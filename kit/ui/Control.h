#pragma once
// kit::Control: a view that turns touches into events (touch down, touch up inside, value
// changed...) and sends them to the actions registered for them (target-action).

#include <functional>
#include <string>
#include <vector>

#include "kit/ui/View.h"

namespace kit {

enum class ControlEvent : unsigned {
    None = 0,
    TouchDown = 1 << 0,
    TouchDownRepeat = 1 << 1,
    TouchDragInside = 1 << 2,
    TouchDragOutside = 1 << 3,
    TouchDragEnter = 1 << 4,
    TouchDragExit = 1 << 5,
    TouchUpInside = 1 << 6,
    TouchUpOutside = 1 << 7,
    TouchCancel = 1 << 8,
    ValueChanged = 1 << 12,
    EditingDidBegin = 1 << 16,
    EditingChanged = 1 << 17,
    EditingDidEnd = 1 << 18,
    EditingDidEndOnExit = 1 << 19,
    AllTouchEvents = 0x0FFF,
    AllEditingEvents = 0xF0000,
    AllEvents = 0xFFFFFFFF,
};

constexpr ControlEvent operator|(ControlEvent a, ControlEvent b) { return ControlEvent(unsigned(a) | unsigned(b)); }
constexpr bool overlaps(ControlEvent a, ControlEvent b) { return (unsigned(a) & unsigned(b)) != 0; }

enum class ControlState : unsigned { Normal = 0, Highlighted = 1 << 0, Disabled = 1 << 1, Selected = 1 << 2 };
constexpr ControlState operator|(ControlState a, ControlState b) { return ControlState(unsigned(a) | unsigned(b)); }

enum class ContentHorizontalAlignment { Center, Left, Right, Fill };
enum class ContentVerticalAlignment { Center, Top, Bottom, Fill };

class Control : public View {
public:
    using Action = std::function<void(Control& sender)>;

    explicit Control(Rect frame = {});
    std::string typeName() const override { return "Control"; }

    // target identifies the registration for removeTarget (it is not kept alive: actions that
    // need their owner capture it weakly). Several actions may share one event; they run in the
    // order they were added.
    void addTarget(const void* target, Action action, ControlEvent events);
    void addAction(Action action, ControlEvent events) { addTarget(nullptr, std::move(action), events); }
    // Removes the target's actions for the events (nullptr target: every target's).
    void removeTarget(const void* target, ControlEvent events = ControlEvent::AllEvents);
    int actionCount(ControlEvent events) const;
    // Runs the actions registered for any of the events.
    void sendActions(ControlEvent events);

    bool isEnabled() const { return _enabled; }
    virtual void setEnabled(bool enabled);
    bool isSelected() const { return _selected; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return _highlighted; }
    virtual void setHighlighted(bool highlighted);
    ControlState state() const;
    bool isTracking() const { return _tracking; }
    bool isTouchInside() const { return _touchInside; }

    ContentHorizontalAlignment contentHorizontalAlignment() const { return _horizontalAlignment; }
    void setContentHorizontalAlignment(ContentHorizontalAlignment alignment) { _horizontalAlignment = alignment; }
    ContentVerticalAlignment contentVerticalAlignment() const { return _verticalAlignment; }
    void setContentVerticalAlignment(ContentVerticalAlignment alignment) { _verticalAlignment = alignment; }

    // Touch tracking: a disabled control swallows its touches without acting on them.
    void touchesBegan(const TouchPoint& touch) override;
    void touchesMoved(const TouchPoint& touch) override;
    void touchesEnded(const TouchPoint& touch) override;
    void touchesCancelled(const TouchPoint& touch) override;

    // A finger lifted within this distance of the bounds still counts as inside.
    static constexpr double TouchSlop = 70;

protected:
    // Hooks for subclasses, as on the platform; beginTracking returning false stops tracking.
    virtual bool beginTracking(const TouchPoint& touch) { (void)touch; return true; }
    virtual bool continueTracking(const TouchPoint& touch) { (void)touch; return true; }
    virtual void endTracking(const TouchPoint& touch) { (void)touch; }
    virtual void cancelTracking() {}

private:
    struct Registration {
        const void* target;
        Action action;
        ControlEvent events;
    };

    bool insideWithSlop(const TouchPoint& touch) const;

    std::vector<Registration> _registrations;
    bool _enabled = true;
    bool _selected = false;
    bool _highlighted = false;
    bool _tracking = false;
    bool _touchInside = false;
    ContentHorizontalAlignment _horizontalAlignment = ContentHorizontalAlignment::Center;
    ContentVerticalAlignment _verticalAlignment = ContentVerticalAlignment::Center;
};

}  // namespace kit
