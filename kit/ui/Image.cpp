/*
 * Loads, decodes, builds and encodes kit::Image pictures. named() turns a resource name into
 * candidate files under the images folder, checks a process-wide cache keyed by file path, and
 * otherwise reads and decodes the file. decode() sends PNG bytes to libpng and all other bytes to
 * stb_image; both check the pixel budget on the header before allocating. Each result holds RGBA
 * rows in a shared const buffer. Derived images (filled, oval-clipped, stretchable) are new Image
 * values, and only freshly made images are written through mutablePixels().
 */
#include "kit/ui/Image.h"

#include <png.h>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <sys/stat.h>

#include "kit/foundation/Paths.h"

namespace kit {
namespace {

// Larger pictures are refused rather than decoded: a bad file must not exhaust memory. A small
// compressed file can claim a huge size, so the budget is checked on the header, before decoding.
constexpr int kMaxPixelSide = 16384;
constexpr long long kMaxPixels = 4096LL * 4096;

// Both sides must be positive and at most 16384, and the product at most 4096 × 4096 = 16,777,216
// pixels, which is 64 MiB of RGBA. So 16384 × 1024 passes but 16384 × 2048 does not. The product
// is taken in long long so two large ints cannot overflow before the comparison.
bool withinBudget(int width, int height) {
    return width > 0 && height > 0 && width <= kMaxPixelSide && height <= kMaxPixelSide &&
           static_cast<long long>(width) * height <= kMaxPixels;
}

std::string imagesFolder() { return Paths::resources() + "/images/"; }

// True only for an existing regular file, so named() skips candidates that are folders or cannot
// be stat'ed.
bool isFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The last dot must be followed by at least one character with no slash after it: "icons/back.png"
// has an extension, "back." and "v1.0/back" do not.
bool hasExtension(std::string_view name) {
    std::size_t dot = name.rfind('.');
    return dot != std::string_view::npos && dot + 1 < name.size() && name.find('/', dot) == std::string_view::npos;
}

double scaleInFileName(std::string_view path) {
    if (path.find("@3x.") != std::string_view::npos) return 3;
    if (path.find("@2x.") != std::string_view::npos) return 2;
    return 1;
}

// The files a name may stand for, best first.
std::vector<std::string> candidatesFor(std::string_view name) {
    std::string base = imagesFolder() + std::string(name);
    if (hasExtension(name)) {
        std::size_t dot = base.rfind('.');
        return {base.substr(0, dot) + "@2x" + base.substr(dot), base};
    }
    return {base + "@2x.png", base + ".png", base + "@2x.jpg", base + ".jpg"};
}

// A stream that fails to open yields empty bytes, which decode() turns into the null image.
Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<Bytes*>(context);
    auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// Share of the pixel (x, y) that lies inside the oval inscribed in width x height, in 16ths.
int ovalCoverage(int x, int y, int width, int height) {
    // Samples a 4 × 4 grid at sub-pixel centres against the normalised ellipse equation. For a 100
    // × 100 image, pixel (50, 50) counts all 16 samples, the corner (0, 0) counts none, and pixels
    // on the rim fall in between.
    double rx = width / 2.0, ry = height / 2.0;
    int inside = 0;
    for (int sy = 0; sy < 4; ++sy) {
        for (int sx = 0; sx < 4; ++sx) {
            double dx = (x + (sx + 0.5) / 4 - rx) / rx;
            double dy = (y + (sy + 0.5) / 4 - ry) / ry;
            if (dx * dx + dy * dy <= 1) ++inside;
        }
    }
    return inside;
}

bool isPng(const Bytes& bytes) {
    static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    return bytes.size() >= sizeof kSignature && std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin());
}

// Maps a resolved file path to its decoded image; this file only ever adds entries.
std::map<std::string, Image>& namedCache() {
    static std::map<std::string, Image> cache;
    return cache;
}

std::mutex& namedCacheMutex() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace

Image::Image(int pixelWidth, int pixelHeight, double scale) {
    if (pixelWidth <= 0 || pixelHeight <= 0 || pixelWidth > kMaxPixelSide || pixelHeight > kMaxPixelSide) return;
    _pixels = std::make_shared<const Pixels>(static_cast<std::size_t>(pixelWidth) * pixelHeight * 4, 0);
    _width = pixelWidth;
    _height = pixelHeight;
    _scale = scale > 0 && std::isfinite(scale) ? scale : 1;
}

Image::Image(std::shared_ptr<const Pixels> pixels, int width, int height, double scale)
    : _pixels(std::move(pixels)), _width(width), _height(height), _scale(scale > 0 && std::isfinite(scale) ? scale : 1) {}

// Candidates are tried in order, and the first one that is cached or that decodes wins; an
// existing file that fails to decode is skipped. Because the cache is keyed by path, "back" and
// "back.png" share an entry when they resolve to the same file.
Image Image::named(std::string_view name) {
    if (name.empty()) return {};
    for (const std::string& path : candidatesFor(name)) {
        if (!isFile(path)) continue;
        {
            // The lock is released before decoding, so two threads that miss at the same time both
            // decode, and emplace keeps whichever was inserted first.
            std::lock_guard lock(namedCacheMutex());
            auto found = namedCache().find(path);
            if (found != namedCache().end()) return found->second;
        }
        Image image = fromFile(path, scaleInFileName(path));
        if (image.isNull()) continue;
        // The name is set before caching, so later hits on this path carry the name of the first
        // request that loaded it.
        image._name = std::string(name);
        std::lock_guard lock(namedCacheMutex());
        namedCache().emplace(path, image);
        return image;
    }
    return {};
}

Image Image::fromFile(const std::string& path, double scale) {
    if (!isFile(path)) return {};
    return decode(readFile(path), scale);
}

Image Image::decode(const Bytes& bytes, double scale) {
    // Sizes over INT32_MAX are refused because stb_image takes an int length.
    // stbi_info_from_memory reads only the header, so the size check runs before any pixels are
    // allocated.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) return {};
    if (isPng(bytes)) return decodePng(bytes, scale);
    int width = 0, height = 0, channels = 0;
    int length = static_cast<int>(bytes.size());
    if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels)) return {};
    if (!withinBudget(width, height)) return {};
    // Asking for 4 channels makes stb convert grey or RGB data to RGBA, whatever the file holds.
    stbi_uc* decoded = stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4);
    if (!decoded) return {};
    auto pixels = std::make_shared<const Pixels>(decoded, decoded + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(decoded);
    return Image(std::move(pixels), width, height, scale);
}

// libpng inflates row by row straight into the pixels; a decoder that inflates the whole file
// first touches twice the memory, and fresh memory is what a launch's large pictures cost most.
Image Image::decodePng(const Bytes& bytes, double scale) {
    // begin_read parses only the header, so the sides are checked before the buffer is allocated.
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) return {};
    int width = static_cast<int>(png.width), height = static_cast<int>(png.height);
    if (png.width > kMaxPixelSide || png.height > kMaxPixelSide || !withinBudget(width, height)) {
        png_image_free(&png);
        return {};
    }
    // The RGBA format makes libpng convert palette, grey and 16-bit data to 8-bit RGBA.
    // PNG_IMAGE_SIZE then gives width × height × 4 bytes, and a row stride of 0 means tightly
    // packed rows.
    png.format = PNG_FORMAT_RGBA;
    auto pixels = std::make_shared<Pixels>(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, pixels->data(), 0, nullptr)) return {};
    return Image(std::move(pixels), width, height, scale);
}

Image Image::fromRgba(Bytes rgba, int pixelWidth, int pixelHeight, double scale) {
    if (!withinBudget(pixelWidth, pixelHeight)) return {};
    // The length must equal width × height × 4 exactly: a 2 × 3 image needs 24 bytes, and 23 or 25
    // give the null image.
    if (rgba.size() != static_cast<std::size_t>(pixelWidth) * pixelHeight * 4) return {};
    return Image(std::make_shared<const Pixels>(std::move(rgba)), pixelWidth, pixelHeight, scale);
}

Image Image::withColor(const Color& color, Size size, double scale) {
    if (!(scale > 0) || !std::isfinite(scale)) scale = 1;
    // Point sizes are rounded up to whole pixels: 10.2 × 5 points at scale 2 gives 21 × 10 pixels.
    // A side that comes to zero yields the null image from the pixel constructor.
    int width = static_cast<int>(std::ceil(size.width * scale));
    int height = static_cast<int>(std::ceil(size.height * scale));
    Image image(width, height, scale);
    if (image.isNull()) return image;
    std::array<std::uint8_t, 4> rgba{color.red255(), color.green255(), color.blue255(), color.alpha255()};
    std::uint8_t* out = image.mutablePixels();
    for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) std::copy(rgba.begin(), rgba.end(), out + i * 4);
    return image;
}

Size Image::size() const {
    // A 200 × 100 pixel image at scale 2 measures 100 × 50 points, and the null image measures 0 ×
    // 0.
    return {_width / _scale, _height / _scale};
}

const std::uint8_t* Image::pixels() const {
    return _pixels ? _pixels->data() : nullptr;
}

std::uint8_t* Image::mutablePixels() {
    // Only called on an image that was just made and shares its pixels with no one.
    return const_cast<std::uint8_t*>(_pixels->data());
}

Color Image::colorAt(int x, int y) const {
    if (isNull() || x < 0 || y < 0 || x >= _width || y >= _height) return Color::clearColor();
    const std::uint8_t* p = pixels() + (static_cast<std::size_t>(y) * _width + x) * 4;
    return {p[0] / 255.0, p[1] / 255.0, p[2] / 255.0, p[3] / 255.0};
}

Image Image::stretchable(const EdgeInsets& caps) const {
    Image copy = *this;
    if (copy.isNull()) return copy;
    copy._capInsets = caps;
    copy._stretchable = true;
    return copy;
}

// Derives the right and bottom caps so that one point stays in the middle: a 30-point-wide image
// with a left cap of 10 gets a right cap of 19. A cap of zero or less sets both caps on that axis
// to 0.
Image Image::stretchable(double leftCapWidth, double topCapHeight) const {
    Size points = size();
    EdgeInsets caps;
    caps.left = std::max(0.0, leftCapWidth);
    caps.top = std::max(0.0, topCapHeight);
    caps.right = leftCapWidth > 0 ? std::max(0.0, points.width - caps.left - 1) : 0;
    caps.bottom = topCapHeight > 0 ? std::max(0.0, points.height - caps.top - 1) : 0;
    return stretchable(caps);
}

Image Image::circleClipped() const {
    if (isNull()) return {};
    Image clipped(_width, _height, _scale);
    std::uint8_t* out = clipped.mutablePixels();
    const std::uint8_t* in = pixels();
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            std::size_t at = (static_cast<std::size_t>(y) * _width + x) * 4;
            std::copy(in + at, in + at + 3, out + at);
            // Alpha is scaled by coverage in 16ths, so an opaque pixel with coverage 8 gets 255 ×
            // 8 / 16 = 127. The clipped copy keeps the name and scale but not the stretch
            // settings.
            out[at + 3] = static_cast<std::uint8_t>(in[at + 3] * ovalCoverage(x, y, _width, _height) / 16);
        }
    }
    clipped._name = _name;
    return clipped;
}

Bytes Image::jpegData(double quality) const {
    if (isNull()) return {};
    // JPEG has no alpha: transparent parts come out black, as the platform's encoder gives them.
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(_width) * _height * 3);
    const std::uint8_t* in = pixels();
    for (std::size_t i = 0; i < static_cast<std::size_t>(_width) * _height; ++i) {
        // Premultiplies each colour channel by alpha: red 200 at alpha 128 becomes 200 × 128 / 255
        // = 100.
        for (int c = 0; c < 3; ++c) rgb[i * 3 + c] = static_cast<std::uint8_t>(in[i * 4 + c] * in[i * 4 + 3] / 255);
    }
    if (!std::isfinite(quality)) quality = 0.75;
    // Quality 0.9 becomes level 90; 0 and negative values clamp to 1, and NaN or infinity fall
    // back to 0.75.
    int level = std::clamp(static_cast<int>(std::lround(quality * 100)), 1, 100);
    Bytes out;
    stbi_write_jpg_to_func(appendBytes, &out, _width, _height, 3, rgb.data(), level);
    return out;
}

Bytes Image::pngData() const {
    if (isNull()) return {};
    Bytes out;
    // Passes the shared RGBA rows directly to the encoder, with a stride of width × 4 bytes.
    stbi_write_png_to_func(appendBytes, &out, _width, _height, 4, pixels(), _width * 4);
    return out;
}

}  // namespace kit
