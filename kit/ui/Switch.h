#pragma once
// kit::Switch: an on/off control of the platform's fixed size. A tap flips it and sends
// value-changed; setOn from code sends nothing. The track and thumb are subviews, so the
// renderer draws them as plain views.

#include <memory>

#include "kit/ui/Control.h"

namespace kit {

class Switch : public Control {
public:
    static constexpr Size DefaultSize{51, 31};

    explicit Switch(Rect frame = {});
    void didCreate() override;
    std::string typeName() const override { return "Switch"; }

    bool isOn() const { return _on; }
    void setOn(bool on, bool animated = false);
    Color onTintColor() const { return _onTint; }
    void setOnTintColor(const Color& color);
    Color thumbTintColor() const { return _thumbTint; }
    void setThumbTintColor(const Color& color);

    void setFrame(const Rect& frame) override;  // keeps the fixed size
    Size sizeThatFits(Size size) const override;
    void layoutSubviews() override;

protected:
    void endTracking(const TouchPoint& touch) override;

private:
    void refreshLook();

    bool _on = false;
    Color _onTint = Color::fromRGB(76, 217, 100);
    Color _thumbTint = Color::whiteColor();
    std::shared_ptr<View> _track;
    std::shared_ptr<View> _thumb;
};

}  // namespace kit
