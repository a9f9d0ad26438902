/*
 * Implements the out-of-line Rect operations and transform math. The min and max edge accessors
 * order each side, so a rect with a negative width or height is handled by its actual edges. Empty
 * rects are treated specially by contains and united.
 */
#include "kit/ui/Geometry.h"

#include <cstdio>

namespace kit {

bool Rect::contains(const Rect& r) const {
    // Unlike contains(Point), the edges are inclusive: a rect may share the container's edges. An
    // empty rect neither contains nor is contained.
    return !r.isEmpty() && !isEmpty() && r.minX() >= minX() && r.maxX() <= maxX() && r.minY() >= minY() &&
           r.maxY() <= maxY();
}

bool Rect::intersects(const Rect& r) const {
    // Rects that only touch do not intersect: {0,0,10,10} and {10,0,5,5} give left = right = 10,
    // so the result is empty.
    return !intersection(r).isEmpty();
}

Rect Rect::intersection(const Rect& r) const {
    double left = std::max(minX(), r.minX());
    double top = std::max(minY(), r.minY());
    double right = std::min(maxX(), r.maxX());
    double bottom = std::min(maxY(), r.maxY());
    if (right <= left || bottom <= top) return {};
    return {left, top, right - left, bottom - top};
}

Rect Rect::united(const Rect& r) const {
    // An empty rect adds nothing to the union.
    if (isEmpty()) return r;
    if (r.isEmpty()) return *this;
    double left = std::min(minX(), r.minX());
    double top = std::min(minY(), r.minY());
    return {left, top, std::max(maxX(), r.maxX()) - left, std::max(maxY(), r.maxY()) - top};
}

Rect Rect::inset(const EdgeInsets& e) const {
    // Insets larger than the size are not clamped and leave a negative width or height.
    return {origin.x + e.left, origin.y + e.top, size.width - e.horizontal(), size.height - e.vertical()};
}

Rect Rect::standardized() const {
    return {minX(), minY(), std::abs(size.width), std::abs(size.height)};
}

Rect Rect::integral() const {
    Rect r = standardized();
    double left = std::floor(r.minX());
    double top = std::floor(r.minY());
    // Floors the minimum edges and ceils the maximum ones, so {0.5, 0.5, 1, 1} becomes {0, 0, 2,
    // 2}.
    return {left, top, std::ceil(r.maxX()) - left, std::ceil(r.maxY()) - top};
}

Value Rect::toValue() const {
    return Value::dictionary({{"x", origin.x}, {"y", origin.y}, {"width", size.width}, {"height", size.height}});
}

Rect Rect::fromValue(const Value& value) {
    return {value["x"].doubleValue(), value["y"].doubleValue(), value["width"].doubleValue(),
            value["height"].doubleValue()};
}

std::string Rect::description() const {
    char text[128];
    // %g prints at most six significant digits.
    std::snprintf(text, sizeof text, "{%g, %g, %g, %g}", origin.x, origin.y, size.width, size.height);
    return text;
}

AffineTransform AffineTransform::rotation(double radians) {
    double cosine = std::cos(radians);
    double sine = std::sin(radians);
    // With row vectors, (1, 0) maps to (cos, sin); since y grows downwards, a positive angle turns
    // clockwise on screen.
    return {cosine, sine, -sine, cosine, 0, 0};
}

AffineTransform AffineTransform::concat(const AffineTransform& t) const {
    // The product this × t, so the result applies this first: translation(10, 0).concat(scale(2,
    // 2)) maps (0, 0) to (20, 0).
    return {a * t.a + b * t.c,         a * t.b + b * t.d,         c * t.a + d * t.c,
            c * t.b + d * t.d,         tx * t.a + ty * t.c + t.tx, tx * t.b + ty * t.d + t.ty};
}

}  // namespace kit
