/*
 * Clips an image to a round shape at the main screen's scale. atScale first resamples the pixels
 * by nearest neighbour, and then circleClipped cuts the oval.
 */
#include "core/ImageCircleImage.h"

#include <algorithm>
#include <cmath>

#include "kit/ui/Screen.h"

namespace kelvora {

namespace {

// The image redrawn at the scale (each new pixel takes the source pixel under its centre).
kit::Image atScale(const kit::Image& image, double scale) {
    if (image.scale() == scale) return image;
    const kit::Size size = image.size();
    // Points times scale, with at least one pixel: a 100×50 point image at scale 3 becomes 300×150
    // pixels.
    const int width = std::max(1, int(std::lround(size.width * scale)));
    const int height = std::max(1, int(std::lround(size.height * scale)));
    kit::Bytes rgba(std::size_t(width) * std::size_t(height) * 4);
    const std::uint8_t* source = image.pixels();
    for (int y = 0; y < height; ++y) {
        // The source row under the new row's centre, clamped to the last row. Going from 100 rows
        // to 300, rows 0 to 2 read row 0 and row 3 reads row 1.
        const int sy = std::min(image.pixelHeight() - 1, int((y + 0.5) * image.pixelHeight() / height));
        for (int x = 0; x < width; ++x) {
            const int sx = std::min(image.pixelWidth() - 1, int((x + 0.5) * image.pixelWidth() / width));
            // Offsets take four bytes per pixel and rows of exactly pixelWidth pixels.
            const std::uint8_t* from = source + (std::size_t(sy) * std::size_t(image.pixelWidth()) + std::size_t(sx)) * 4;
            std::copy(from, from + 4, rgba.begin() + std::ptrdiff_t((std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4));
        }
    }
    return kit::Image::fromRgba(std::move(rgba), width, height, scale);
}

}  // namespace

kit::Image ImageCircleImage::circleImage(const kit::Image& image) {
    if (image.isNull()) return {};
    return atScale(image, kit::Screen::main().scale()).circleClipped();
}

kit::Image ImageCircleImage::circleImageWithNamed(std::string_view name) {
    return circleImage(kit::Image::named(name));
}

}  // namespace kelvora
