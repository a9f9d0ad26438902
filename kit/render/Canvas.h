#pragma once
// kit::Canvas: pixels to draw a screen into: a cairo image surface of a size in points at a scale
// (pixels per point), transparent at first. User space of its context is in points.

#include <string>

#include "kit/ui/Color.h"
#include "kit/ui/Geometry.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace kit {

class Canvas {
public:
    Canvas(Size points, double scale);
    ~Canvas();
    Canvas(Canvas&& other) noexcept;
    Canvas& operator=(Canvas&& other) noexcept;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    Size size() const { return _size; }  // in points
    double scale() const { return _scale; }
    int pixelWidth() const { return _pixelWidth; }
    int pixelHeight() const { return _pixelHeight; }

    cairo_surface_t* surface() const { return _surface; }
    // A context on the surface, scaled so that one unit is one point. Owned by the canvas.
    cairo_t* context() const { return _context; }

    // The colour of one pixel (straight alpha); clear outside the surface.
    Color pixelAt(int x, int y) const;
    // The colour at a point: the pixel under it.
    Color colorAt(Point point) const;
    // The pixels in a rect of points, straight alpha, row by row.
    template <class Visit>
    void forEachPixelIn(const Rect& rect, const Visit& visit) const;

    // Writes the surface as PNG; false with a reason in error when it cannot.
    bool writePng(const std::string& path, std::string* error = nullptr) const;

    // Clears to transparent.
    void clear();

private:
    void release();

    Size _size;
    double _scale = 1;
    int _pixelWidth = 0;
    int _pixelHeight = 0;
    cairo_surface_t* _surface = nullptr;
    cairo_t* _context = nullptr;
};

template <class Visit>
void Canvas::forEachPixelIn(const Rect& rect, const Visit& visit) const {
    int x0 = static_cast<int>(rect.minX() * _scale), x1 = static_cast<int>(rect.maxX() * _scale);
    int y0 = static_cast<int>(rect.minY() * _scale), y1 = static_cast<int>(rect.maxY() * _scale);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) visit(x, y, pixelAt(x, y));
}

}  // namespace kit
