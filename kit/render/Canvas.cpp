/*
 * Owns a cairo ARGB32 image surface and a context on it. The constructor sizes the surface in
 * whole pixels and scales the context so drawing is in points. Pixel reads turn cairo's
 * premultiplied words back into straight-alpha colours.
 */
#include "kit/render/Canvas.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace kit {

// A non-positive scale becomes 1. Sizes round up and never drop below one pixel, so 100.2 points
// at scale 2 give 201 pixels and an empty size gives 1.
Canvas::Canvas(Size points, double scale) : _size(points), _scale(scale > 0 ? scale : 1) {
    _pixelWidth = std::max(1, static_cast<int>(std::ceil(std::max(0.0, points.width) * _scale)));
    _pixelHeight = std::max(1, static_cast<int>(std::ceil(std::max(0.0, points.height) * _scale)));
    _surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, _pixelWidth, _pixelHeight);
    _context = cairo_create(_surface);
    cairo_scale(_context, _scale, _scale);
}

Canvas::~Canvas() { release(); }

// The members start null, so release() in the assignment has nothing to destroy.
Canvas::Canvas(Canvas&& other) noexcept { *this = std::move(other); }

Canvas& Canvas::operator=(Canvas&& other) noexcept {
    if (this == &other) return *this;
    release();
    _size = other._size;
    _scale = other._scale;
    _pixelWidth = other._pixelWidth;
    _pixelHeight = other._pixelHeight;
    // Exchanging nulls into the source keeps its destructor from destroying what this canvas now
    // owns.
    _surface = std::exchange(other._surface, nullptr);
    _context = std::exchange(other._context, nullptr);
    return *this;
}

void Canvas::release() {
    if (_context) cairo_destroy(_context);
    if (_surface) cairo_surface_destroy(_surface);
    _context = nullptr;
    _surface = nullptr;
}

Color Canvas::pixelAt(int x, int y) const {
    if (!_surface || x < 0 || y < 0 || x >= _pixelWidth || y >= _pixelHeight) return {};
    // Flushing lets pending drawing reach the memory read below.
    cairo_surface_flush(_surface);
    const unsigned char* data = cairo_image_surface_get_data(_surface);
    int stride = cairo_image_surface_get_stride(_surface);
    // Each pixel is one native 32-bit word: alpha in the top byte, then red, green and blue,
    // premultiplied.
    std::uint32_t pixel = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
    double alpha = ((pixel >> 24) & 0xFF) / 255.0;
    if (alpha <= 0) return {};
    // Dividing by alpha undoes the premultiplication. Word 0x80400000 has alpha 128/255, about
    // 0.5, and red 64/255 divided by that, about 0.5.
    auto channel = [&](int shift) { return ((pixel >> shift) & 0xFF) / 255.0 / alpha; };
    return {channel(16), channel(8), channel(0), alpha};
}

Color Canvas::colorAt(Point point) const {
    // Example: point (10.6, 3) at scale 2 reads pixel (21, 6).
    return pixelAt(static_cast<int>(std::floor(point.x * _scale)), static_cast<int>(std::floor(point.y * _scale)));
}

bool Canvas::writePng(const std::string& path, std::string* error) const {
    if (!_surface) {
        if (error) *error = "nothing was drawn";
        return false;
    }
    cairo_surface_flush(_surface);
    cairo_status_t status = cairo_surface_write_to_png(_surface, path.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        if (error) *error = cairo_status_to_string(status);
        return false;
    }
    return true;
}

void Canvas::clear() {
    cairo_save(_context);
    // The clear operator paints transparency, and save and restore bring back the context's
    // previous operator for later drawing.
    cairo_set_operator(_context, CAIRO_OPERATOR_CLEAR);
    cairo_paint(_context);
    cairo_restore(_context);
}

}  // namespace kit
