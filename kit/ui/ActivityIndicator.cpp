/*
 * Keeps a spinner's style, colour, size and visibility consistent: a style sets both the colour
 * and the square side, and visibility follows whether it animates and whether it hides when
 * stopped.
 */
#include "kit/ui/ActivityIndicator.h"

namespace kit {

ActivityIndicator::ActivityIndicator(ActivityIndicatorStyle style)
    : View(Rect{0, 0, sideFor(style), sideFor(style)}), _style(style),
      _color(style == ActivityIndicatorStyle::Gray ? Color::grayColor() : Color::whiteColor()) {
    // Starts hidden, since it is not animating yet, and takes no touches.
    setUserInteractionEnabled(false);
    setHidden(true);
}

double ActivityIndicator::sideFor(ActivityIndicatorStyle style) {
    return style == ActivityIndicatorStyle::WhiteLarge ? 37 : 20;
}

void ActivityIndicator::setStyle(ActivityIndicatorStyle style) {
    _style = style;
    _color = style == ActivityIndicatorStyle::Gray ? Color::grayColor() : Color::whiteColor();
    setSize({sideFor(style), sideFor(style)});
}

void ActivityIndicator::startAnimating() {
    _animating = true;
    setHidden(false);
}

void ActivityIndicator::stopAnimating() {
    _animating = false;
    if (_hidesWhenStopped) setHidden(true);
}

void ActivityIndicator::setHidesWhenStopped(bool hides) {
    _hidesWhenStopped = hides;
    // While animating it stays visible; the new choice takes effect at the next stop.
    if (!_animating) setHidden(hides);
}

Size ActivityIndicator::sizeThatFits(Size size) const {
    (void)size;
    return {sideFor(_style), sideFor(_style)};
}

}  // namespace kit
