/*
 * Lays out a slider as two plain track views that meet at the thumb's centre, plus an image-view
 * thumb. Frames are recomputed whenever the value, range, highlight or thumb image changes. A
 * touch maps the finger's x along the track to a value between the minimum and maximum and sends
 * value-changed. The value stays finite and within range, and changing either bound clamps the
 * current value again.
 */
#include "kit/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "kit/ui/ImageView.h"
#include "kit/ui/Make.h"

namespace kit {

Slider::Slider(Rect frame) : Control(frame) {}

void Slider::didCreate() {
    _minimumTrack = make<View>();
    _minimumTrack->setBackgroundColor(Color::fromRGB(0, 122, 255));
    _maximumTrack = make<View>();
    _maximumTrack->setBackgroundColor(Color::fromRGB(183, 183, 183));
    _thumb = make<ImageView>();
    _thumb->setContentMode(ContentMode::Center);
    for (const auto& part : {_minimumTrack, _maximumTrack, std::static_pointer_cast<View>(_thumb)}) {
        part->setUserInteractionEnabled(false);
        addSubview(part);
    }
}

void Slider::setValue(float value) {
    // A non-finite value falls back to the minimum. The upper bound is max(min, max), so a maximum
    // below the minimum pins the value there and keeps std::clamp's range valid: with min 5 and
    // max 2, clamp(3, 5, 5) gives 5.
    _value = std::isfinite(value) ? std::clamp(value, _minimum, std::max(_minimum, _maximum)) : _minimum;
    setNeedsLayout();
    layoutSubviews();
}

void Slider::setMinimumValue(float minimum) {
    if (!std::isfinite(minimum)) return;
    _minimum = minimum;
    // Passing the old value back through setValue clamps it into the new range.
    setValue(_value);
}

void Slider::setMaximumValue(float maximum) {
    if (!std::isfinite(maximum)) return;
    _maximum = maximum;
    setValue(_value);
}

void Slider::setMinimumTrackTintColor(const Color& color) { _minimumTrack->setBackgroundColor(color); }

void Slider::setMaximumTrackTintColor(const Color& color) { _maximumTrack->setBackgroundColor(color); }

void Slider::setThumbImage(const Image& image, ControlState state) {
    _thumbImages[state] = image;
    layoutSubviews();
}

Image Slider::thumbImage(ControlState state) const {
    auto found = _thumbImages.find(state);
    // A missing or null image for the state falls back to Normal. With no Normal image the result
    // is null, and thumbRect then sizes the thumb at DefaultThumbSide.
    if (found != _thumbImages.end() && !found->second.isNull()) return found->second;
    found = _thumbImages.find(ControlState::Normal);
    return found == _thumbImages.end() ? Image() : found->second;
}

Rect Slider::trackRectForBounds(const Rect& bounds) const {
    // A 2-point line across the full width, centred vertically.
    return Rect{{0, (bounds.height() - 2) / 2}, {bounds.width(), 2}};
}

double Slider::fraction() const {
    double span = static_cast<double>(_maximum) - _minimum;
    // An empty or reversed range gives 0, which keeps the thumb at the left end and avoids
    // dividing by zero.
    return span > 0 ? (static_cast<double>(_value) - _minimum) / span : 0;
}

Rect Slider::thumbRect() const {
    Image image = thumbImage(state());
    Size size = image.isNull() ? Size{DefaultThumbSide, DefaultThumbSide} : image.size();
    Rect track = trackRectForBounds(bounds());
    // The thumb travels the track width minus its own width, so it stays inside the track: a
    // 200-wide track, a 28-wide thumb and fraction 0.5 give x = 86.
    double x = track.minX() + (track.width() - size.width) * fraction();
    return Rect{{x, (bounds().height() - size.height) / 2}, size};
}

void Slider::layoutSubviews() {
    Control::layoutSubviews();
    // The parts exist only after didCreate, so earlier layouts stop here.
    if (!_thumb) return;
    Rect track = trackRectForBounds(bounds());
    Rect thumb = thumbRect();
    double split = thumb.midX();
    _minimumTrack->setFrame(Rect{track.origin, {std::max(0.0, split - track.minX()), track.height()}});
    // The max(0, …) keeps either part's width from going negative when the thumb hangs past the
    // track's end.
    _maximumTrack->setFrame(Rect{{split, track.minY()}, {std::max(0.0, track.maxX() - split), track.height()}});
    _thumb->setImage(thumbImage(state()));
    _thumb->setFrame(thumb);
}

void Slider::setHighlighted(bool highlighted) {
    Control::setHighlighted(highlighted);
    // Highlighting changes the state, which may select a different thumb image, so the thumb is
    // laid out again.
    layoutSubviews();
}

bool Slider::beginTracking(const TouchPoint& touch) {
    followTouch(touch);
    return true;
}

bool Slider::continueTracking(const TouchPoint& touch) {
    followTouch(touch);
    return true;
}

void Slider::followTouch(const TouchPoint& touch) {
    Rect track = trackRectForBounds(bounds());
    if (track.width() <= 0) return;
    double x = touch.locationIn(this).x;
    // With a track from 0 to 200, x = 50 gives part 0.25, and x = 250 is clamped to 1, which is
    // the maximum.
    double part = std::clamp((x - track.minX()) / track.width(), 0.0, 1.0);
    setValue(static_cast<float>(_minimum + part * (static_cast<double>(_maximum) - _minimum)));
    // Value-changed is sent on every move, even when the value stays the same.
    sendActions(ControlEvent::ValueChanged);
}

}  // namespace kit
