/*
 * Declares the spinner view whose style fixes its size (37 square for WhiteLarge, 20 otherwise)
 * and default colour, and whose visibility is driven by startAnimating and stopAnimating.
 */
#pragma once
// kit::ActivityIndicator: the spinner. It shows while animating and, unless told otherwise, hides
// when stopped.

#include "kit/ui/View.h"

namespace kit {

enum class ActivityIndicatorStyle { WhiteLarge, White, Gray };

class ActivityIndicator : public View {
public:
    explicit ActivityIndicator(ActivityIndicatorStyle style = ActivityIndicatorStyle::White);
    std::string typeName() const override { return "ActivityIndicator"; }

    ActivityIndicatorStyle style() const { return _style; }
    void setStyle(ActivityIndicatorStyle style);
    Color color() const { return _color; }
    // Kept until the next setStyle, which sets the colour back to the style's own.
    void setColor(const Color& color) { _color = color; }

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return _animating; }
    bool hidesWhenStopped() const { return _hidesWhenStopped; }
    void setHidesWhenStopped(bool hides);

    // Ignores the size offered: the answer is the style's fixed square.
    Size sizeThatFits(Size size) const override;

private:
    static double sideFor(ActivityIndicatorStyle style);

    ActivityIndicatorStyle _style;
    Color _color;
    bool _animating = false;
    bool _hidesWhenStopped = true;
};

}  // namespace kit
