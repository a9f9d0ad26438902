/*
 * A fixed-size control drawn by two non-interactive subviews, a rounded track and a thumb.
 * refreshLook sets their colours from the on state and tints, then calls layoutSubviews, which
 * slides the thumb to the left or right end. Tracking that ends inside the bounds, widened by
 * slop, flips the state with animation and sends value-changed.
 */
#include "kit/ui/Switch.h"

#include "kit/ui/Animation.h"

namespace kit {
namespace {

constexpr double kThumbInset = 2;
const Color kOffBorder = Color::fromRGB(229, 229, 234);

}  // namespace

// Only the origin of the given frame is kept; the size is always DefaultSize.
Switch::Switch(Rect frame) : Control(Rect{frame.origin, DefaultSize}) {}

void Switch::didCreate() {
    _track = make<View>();
    // The subviews take no touches, so tracking reaches the switch itself.
    _track->setUserInteractionEnabled(false);
    _track->setCornerRadius(DefaultSize.height / 2);
    _thumb = make<View>();
    _thumb->setUserInteractionEnabled(false);
    double thumbSide = DefaultSize.height - 2 * kThumbInset;
    _thumb->setCornerRadius(thumbSide / 2);
    addSubview(_track);
    addSubview(_thumb);
    refreshLook();
}

void Switch::setFrame(const Rect& frame) {
    Control::setFrame(Rect{frame.origin, DefaultSize});
}

Size Switch::sizeThatFits(Size size) const {
    (void)size;
    return DefaultSize;
}

void Switch::setOn(bool on, bool animated) {
    _on = on;
    // The colour and frame changes made by refreshLook inside the block are what the 0.25-second
    // animation covers.
    if (animated) Animation::animate(0.25, 0, AnimationOptions::None, [this] { refreshLook(); });
    else refreshLook();
}

void Switch::setOnTintColor(const Color& color) {
    _onTint = color;
    refreshLook();
}

void Switch::setThumbTintColor(const Color& color) {
    _thumbTint = color;
    refreshLook();
}

void Switch::refreshLook() {
    // Setters may run before didCreate has made the subviews; the value is stored and applied when
    // didCreate calls refreshLook.
    if (!_track) return;
    _track->setBackgroundColor(_on ? _onTint : Color::whiteColor());
    _track->setBorderColor(kOffBorder);
    _track->setBorderWidth(_on ? 0 : 1.5);
    _thumb->setBackgroundColor(_thumbTint);
    layoutSubviews();
}

void Switch::layoutSubviews() {
    if (!_track) return;
    _track->setFrame(bounds());
    double side = DefaultSize.height - 2 * kThumbInset;
    // With 51 × 31 and inset 2, side is 27, so the thumb sits at x 2 when off and at 51 − 2 − 27 =
    // 22 when on.
    double x = _on ? DefaultSize.width - kThumbInset - side : kThumbInset;
    _thumb->setFrame({x, kThumbInset, side, side});
}

void Switch::endTracking(const TouchPoint& touch) {
    // A lift outside the bounds grown by TouchSlop on every side leaves the state and sends
    // nothing.
    if (!bounds().insetBy(-TouchSlop, -TouchSlop).contains(touch.locationIn(this))) return;
    setOn(!_on, true);
    sendActions(ControlEvent::ValueChanged);
}

}  // namespace kit
