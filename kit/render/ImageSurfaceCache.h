#pragma once
// kit::ImageSurfaceCache: kit images as cairo surfaces (premultiplied ARGB). Converting the pixels
// of a picture costs more than drawing it, and the same pictures are drawn frame after frame, so
// converted surfaces are kept by the image's pixels (the image is kept too, so its pixels cannot be
// freed and reused while the entry lives), the least recently drawn dropped first.

#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>

#include "kit/ui/Image.h"

typedef struct _cairo_surface cairo_surface_t;

namespace kit {

class ImageSurfaceCache {
public:
    explicit ImageSurfaceCache(std::size_t capacity = 256);
    ~ImageSurfaceCache();
    ImageSurfaceCache(const ImageSurfaceCache&) = delete;
    ImageSurfaceCache& operator=(const ImageSurfaceCache&) = delete;

    // The surface of the image's pixels, owned by the cache (valid until the next call); null for
    // the null image.
    cairo_surface_t* surfaceFor(const Image& image);
    std::size_t count() const { return _entries.size(); }
    void clear();

    // A new surface of the image's pixels (the caller destroys it); null for the null image.
    static cairo_surface_t* convert(const Image& image);

private:
    struct Entry {
        Image image;
        cairo_surface_t* surface;
    };
    using Entries = std::list<Entry>;

    std::size_t _capacity;
    Entries _entries;  // most recently drawn first
    std::unordered_map<const std::uint8_t*, Entries::iterator> _index;
};

}  // namespace kit
