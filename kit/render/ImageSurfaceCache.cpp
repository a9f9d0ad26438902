/*
 * Converts images to cairo surfaces and keeps them in a list ordered by last use, mapped by each
 * image's pixel pointer. A hit moves its node to the front, and a miss converts and inserts there.
 * The back of the list is destroyed once the count passes the capacity.
 */
#include "kit/render/ImageSurfaceCache.h"

#include <cairo.h>

namespace kit {

// A capacity below one becomes one, so the entry just added always survives eviction and its
// surface can be returned.
ImageSurfaceCache::ImageSurfaceCache(std::size_t capacity) : _capacity(capacity < 1 ? 1 : capacity) {}

ImageSurfaceCache::~ImageSurfaceCache() { clear(); }

void ImageSurfaceCache::clear() {
    for (Entry& entry : _entries) cairo_surface_destroy(entry.surface);
    _entries.clear();
    _index.clear();
}

cairo_surface_t* ImageSurfaceCache::surfaceFor(const Image& image) {
    if (image.isNull()) return nullptr;
    auto found = _index.find(image.pixels());
    if (found != _index.end()) {
        // Splice moves the node without invalidating list iterators, so the map's entries stay
        // valid.
        _entries.splice(_entries.begin(), _entries, found->second);
        return found->second->surface;
    }
    cairo_surface_t* surface = convert(image);
    if (!surface) return nullptr;
    _entries.push_front({image, surface});
    // Images sharing the same pixel pointer share one entry and one surface.
    _index[image.pixels()] = _entries.begin();
    while (_entries.size() > _capacity) {
        _index.erase(_entries.back().image.pixels());
        cairo_surface_destroy(_entries.back().surface);
        _entries.pop_back();
    }
    return surface;
}

cairo_surface_t* ImageSurfaceCache::convert(const Image& image) {
    if (image.isNull()) return nullptr;
    int width = image.pixelWidth(), height = image.pixelHeight();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    // cairo expects a flush before its memory is written directly and mark_dirty afterwards.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    const std::uint8_t* source = image.pixels();
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        // The source is straight RGBA at four bytes per pixel with no row padding. The result puts
        // alpha in the top byte, then red, green and blue.
        for (int x = 0; x < width; ++x, source += 4) {
            std::uint32_t a = source[3];
            // Multiplies by alpha with rounding: colour 200 at alpha 128 gives (25600 + 127) /
            // 255, which is 100.
            auto premultiplied = [a](std::uint32_t c) { return (c * a + 127) / 255; };
            row[x] = a << 24 | premultiplied(source[0]) << 16 | premultiplied(source[1]) << 8 | premultiplied(source[2]);
        }
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

}  // namespace kit
