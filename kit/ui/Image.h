#pragma once
// kit::Image: an immutable picture with a size in points and a scale (pixels per point), its
// RGBA pixels (8 bits per channel, straight alpha, rows top to bottom) shared between copies.
// A default-constructed image is the null image: what a missing name or undecodable bytes give.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kit/foundation/Value.h"
#include "kit/ui/Color.h"
#include "kit/ui/Geometry.h"

namespace kit {

class Image {
public:
    Image() = default;
    // A transparent image of the pixel size.
    Image(int pixelWidth, int pixelHeight, double scale = 1);

    // From resources/images: name@2x.png, name.png, name@2x.jpg, name.jpg (or the name as given
    // when it has an extension). Null when there is no such file or it does not decode.
    static Image named(std::string_view name);
    static Image fromFile(const std::string& path, double scale = 1);
    // PNG or JPEG bytes; null when they do not decode.
    static Image decode(const Bytes& bytes, double scale = 1);
    // RGBA pixels as this class keeps them; null when the bytes do not match the size.
    static Image fromRgba(Bytes rgba, int pixelWidth, int pixelHeight, double scale = 1);
    // An image of the size (points) filled with the colour.
    static Image withColor(const Color& color, Size size, double scale = 1);

    bool isNull() const { return !_pixels; }
    explicit operator bool() const { return !isNull(); }
    Size size() const;  // in points
    double scale() const { return _scale; }
    int pixelWidth() const { return _width; }
    int pixelHeight() const { return _height; }
    const std::uint8_t* pixels() const;  // RGBA rows, nullptr for the null image
    Color colorAt(int x, int y) const;   // clear outside the pixels
    const std::string& name() const { return _name; }  // the resource name it was loaded by

    // Stretching: the caps stay as they are, the middle stretches (points).
    EdgeInsets capInsets() const { return _capInsets; }
    bool isStretchable() const { return _stretchable; }
    Image stretchable(const EdgeInsets& caps) const;
    Image stretchable(double leftCapWidth, double topCapHeight) const;  // middle one point wide

    // The pixels inside the oval inscribed in the bounds; clear outside, smoothed at the edge.
    Image circleClipped() const;

    // Encodings; empty bytes for the null image. Quality 0-1 as the platform takes it.
    Bytes jpegData(double quality) const;
    Bytes pngData() const;

    // Same pixels (copies of one image).
    bool sameAs(const Image& other) const { return _pixels == other._pixels; }

private:
    using Pixels = std::vector<std::uint8_t>;
    Image(std::shared_ptr<const Pixels> pixels, int width, int height, double scale);
    static Image decodePng(const Bytes& bytes, double scale);
    std::uint8_t* mutablePixels();

    std::shared_ptr<const Pixels> _pixels;
    int _width = 0;
    int _height = 0;
    double _scale = 1;
    std::string _name;
    EdgeInsets _capInsets{};
    bool _stretchable = false;
};

}  // namespace kit
