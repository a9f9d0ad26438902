#pragma once
// kit::Slider: a value between a minimum and a maximum, chosen by dragging along a track. A touch
// that begins on the control moves the value to the touch and each move follows it, sending
// value-changed every time; lifting the finger sends touch up inside or outside as for any control.
// The track's two parts and the thumb are subviews, so the renderer draws them as plain views.

#include <map>
#include <memory>

#include "kit/ui/Control.h"
#include "kit/ui/Image.h"

namespace kit {

class ImageView;

class Slider : public Control {
public:
    static constexpr double DefaultThumbSide = 28;

    explicit Slider(Rect frame = {});
    void didCreate() override;
    std::string typeName() const override { return "Slider"; }

    float value() const { return _value; }
    void setValue(float value);  // clamped to the range; sends nothing
    float minimumValue() const { return _minimum; }
    void setMinimumValue(float minimum);
    float maximumValue() const { return _maximum; }
    void setMaximumValue(float maximum);

    void setMinimumTrackTintColor(const Color& color);
    void setMaximumTrackTintColor(const Color& color);
    void setThumbImage(const Image& image, ControlState state = ControlState::Normal);
    Image thumbImage(ControlState state) const;

    // Where the track is drawn; subclasses draw it thinner or thicker.
    virtual Rect trackRectForBounds(const Rect& bounds) const;
    Rect thumbRect() const;

    void layoutSubviews() override;
    void setHighlighted(bool highlighted) override;

protected:
    bool beginTracking(const TouchPoint& touch) override;
    bool continueTracking(const TouchPoint& touch) override;

private:
    void followTouch(const TouchPoint& touch);
    double fraction() const;

    float _value = 0;
    float _minimum = 0;
    float _maximum = 1;
    std::map<ControlState, Image> _thumbImages;
    std::shared_ptr<View> _minimumTrack;
    std::shared_ptr<View> _maximumTrack;
    std::shared_ptr<ImageView> _thumb;
};

}  // namespace kit
