// Images: decoding, resources by name, colour images, stretching, oval clipping and encoding.

#include <gtest/gtest.h>

#include <png.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

#include <sys/resource.h>

#include "kit/ui/Image.h"
#include "tests/foundation/TemporaryFolder.h"

using namespace kit;
using testing_support::EnvironmentScope;
using testing_support::TemporaryFolder;

namespace {

// The temporary stream writes the bytes in binary and is closed at the end of the statement;
// failures are not reported.
void writeFile(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// A resource bundle in a temporary folder, with its images folder.
struct Resources {
    TemporaryFolder folder;
    // Declared after folder, so it is built from the folder's path and lives exactly as long as
    // the bundle.
    EnvironmentScope scope{"KELVORA_RESOURCES", folder.path()};
    Resources() { std::filesystem::create_directories(folder / "images"); }
    void add(const std::string& file, const Bytes& bytes) { writeFile(folder / ("images/" + file), bytes); }
};

// Each of the four channels must lie within the tolerance on its own.
bool near(const Color& a, const Color& b, double tolerance) {
    return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
           std::abs(a.blue - b.blue) <= tolerance && std::abs(a.alpha - b.alpha) <= tolerance;
}

const Color kAccent = Color::fromRGB(239, 72, 36);

}  // namespace

TEST(Image, PngAndJpegBytesDecodeToTheirPixels) {
    // The size is given in points at scale 2, so 8 × 4 points become 16 × 8 pixels while size()
    // stays 8 × 4.
    Image red = Image::withColor(kAccent, {8, 4}, 2);
    ASSERT_FALSE(red.isNull());
    EXPECT_EQ(red.pixelWidth(), 16);
    EXPECT_EQ(red.pixelHeight(), 8);
    EXPECT_EQ(red.size(), (Size{8, 4}));

    // Decoding with scale 2 turns the 16 × 8 pixels back into the same 8 × 4 point size.
    Image fromPng = Image::decode(red.pngData(), 2);
    ASSERT_FALSE(fromPng.isNull());
    EXPECT_EQ(fromPng.size(), (Size{8, 4}));
    EXPECT_EQ(fromPng.colorAt(3, 3), red.colorAt(3, 3));

    // With no scale given, the JPEG still decodes to 16 pixels wide. JPEG is lossy, so the colour
    // is compared within 0.05 instead of exactly.
    Image fromJpeg = Image::decode(red.jpegData(0.9));
    ASSERT_FALSE(fromJpeg.isNull());
    EXPECT_EQ(fromJpeg.pixelWidth(), 16);
    EXPECT_TRUE(near(fromJpeg.colorAt(5, 5), kAccent, 0.05));
}

// Every kind of PNG a file may hold (grey, grey with alpha, colour with alpha, a palette) decodes
// to the same straight, unpremultiplied RGBA as the colour it was written from.
TEST(Image, EveryPngColourTypeDecodesToStraightRgba) {
    // Each array holds one pixel's worth of samples, copied into all six pixels of the 3 × 2
    // image; the palette case uses index 0 into a one-entry palette.
    const std::uint8_t grey[] = {90}, greyAlpha[] = {90, 128}, rgba[] = {200, 100, 50, 128}, index[] = {0};
    const std::uint8_t palette[] = {200, 100, 50};
    struct Case {
        const char* name;
        png_uint_32 format;
        const std::uint8_t* pixel;
        Color expected;
    } cases[] = {
        {"grey", PNG_FORMAT_GRAY, grey, Color::fromRGB(90, 90, 90)},
        {"grey and alpha", PNG_FORMAT_GA, greyAlpha, Color::fromRGB(90, 90, 90, 128 / 255.0)},
        {"colour and alpha", PNG_FORMAT_RGBA, rgba, Color::fromRGB(200, 100, 50, 128 / 255.0)},
        {"palette", PNG_FORMAT_RGB | PNG_FORMAT_FLAG_COLORMAP, index, Color::fromRGB(200, 100, 50)},
    };
    for (const Case& c : cases) {
        png_image png{};
        png.version = PNG_IMAGE_VERSION;
        png.width = 3;
        png.height = 2;
        png.format = c.format;
        png.colormap_entries = 1;
        // A colour-mapped image stores one index byte per pixel; the other formats use libpng's
        // own size for the format's channels.
        std::size_t pixelSize = (c.format & PNG_FORMAT_FLAG_COLORMAP) ? 1 : PNG_IMAGE_PIXEL_SIZE(c.format);
        std::vector<std::uint8_t> pixels(png.width * png.height * pixelSize);
        for (std::size_t at = 0; at < pixels.size(); at += pixelSize) std::memcpy(&pixels[at], c.pixel, pixelSize);
        // libpng's two-pass write: the first call, with no buffer, only reports the size needed,
        // and the second fills a buffer of that size.
        png_alloc_size_t size = 0;
        ASSERT_TRUE(png_image_write_to_memory(&png, nullptr, &size, 0, pixels.data(), 0, palette)) << c.name;
        Bytes file(size);
        ASSERT_TRUE(png_image_write_to_memory(&png, file.data(), &size, 0, pixels.data(), 0, palette)) << c.name;
        Image image = Image::decode(file);
        ASSERT_FALSE(image.isNull()) << c.name;
        EXPECT_EQ(image.pixelWidth(), 3) << c.name;
        // The tolerance is half of one 8-bit level, so the decoded values must round to the
        // written ones. For example, alpha 128 with grey 90 must come back with grey 90, not
        // premultiplied.
        EXPECT_TRUE(near(image.colorAt(2, 1), c.expected, 0.5 / 255)) << c.name;
    }
}

TEST(Image, BadBytesGiveTheNullImage) {
    Bytes png = Image::withColor(Color::whiteColor(), {20, 20}).pngData();
    Bytes truncated(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2));
    // The three inputs are empty, plain text, and the first half of a valid PNG; each gives the
    // null image of size 0 × 0, and derived operations on it give empty results too.
    for (const Bytes& bytes : {Bytes{}, Bytes{'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'}, truncated}) {
        Image image = Image::decode(bytes);
        EXPECT_TRUE(image.isNull());
        EXPECT_EQ(image.size(), (Size{0, 0}));
        EXPECT_TRUE(image.jpegData(0.5).empty());
        EXPECT_TRUE(image.circleClipped().isNull());
    }
    EXPECT_TRUE(Image(40000, 10).isNull());  // refused rather than allocated
}

TEST(Image, NamedImagesComeFromResourcesPreferringDoubleScale) {
    Resources resources;
    // The @2x file is preferred over the plain one: 20 × 10 pixels at scale 2 give a 10 × 5 point
    // image in the @2x file's red.
    resources.add("icon@2x.png", Image::withColor(Color::redColor(), {20, 10}).pngData());
    resources.add("icon.png", Image::withColor(Color::blueColor(), {20, 10}).pngData());
    resources.add("photo.jpg", Image::withColor(Color::greenColor(), {6, 6}).jpegData(0.8));
    resources.add("broken.png", Bytes{1, 2, 3});

    Image icon = Image::named("icon");
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.scale(), 2);
    EXPECT_EQ(icon.size(), (Size{10, 5}));
    EXPECT_EQ(icon.name(), "icon");
    EXPECT_EQ(icon.colorAt(0, 0), Color::redColor());
    // A second lookup returns the same loaded image.
    EXPECT_TRUE(Image::named("icon").sameAs(icon));  // loaded once
    // A name with the extension still resolves to the @2x variant.
    EXPECT_EQ(Image::named("icon.png").scale(), 2);

    EXPECT_TRUE(near(Image::named("photo").colorAt(2, 2), Color::greenColor(), 0.05));
    // An absent file, an empty name, an undecodable file and an unhandled extension all give the
    // null image.
    for (const char* missing : {"missing", "", "broken", "icon.gif"}) EXPECT_TRUE(Image::named(missing).isNull()) << missing;
}

TEST(Image, ColourImagesStretchingAndJpegQuality) {
    Image bar = Image::withColor(Color::fromRGB(221, 221, 221), {1, 40});
    EXPECT_EQ(bar.pixelWidth(), 1);
    EXPECT_EQ(bar.pixelHeight(), 40);
    EXPECT_EQ(bar.colorAt(0, 39), Color::fromRGB(221, 221, 221));
    // A point outside the 1-point width reads as clear.
    EXPECT_EQ(bar.colorAt(1, 0), Color::clearColor());

    Image button = Image::withColor(kAccent, {30, 20});
    // Stretching returns a separate image that shares the pixels; the original keeps no insets.
    Image stretched = button.stretchable(EdgeInsets{5, 10, 5, 10});
    EXPECT_TRUE(stretched.isStretchable());
    EXPECT_TRUE(stretched.sameAs(button));
    EXPECT_EQ(stretched.capInsets(), (EdgeInsets{5, 10, 5, 10}));
    EXPECT_FALSE(button.isStretchable());
    // With left cap 10 on a 30-point width, the right inset comes out as 30 − 10 − 1 = 19, leaving
    // one stretchable column. The zero top cap leaves both vertical insets at 0.
    EXPECT_EQ(button.stretchable(10, 0).capInsets(), (EdgeInsets{0, 10, 0, 19}));

    // A noisy picture compresses smaller at a lower quality.
    Bytes pixels(64 * 64 * 4);
    // Every fourth byte is alpha 255, and the colour bytes vary from byte to byte, so the JPEG has
    // detail to lose at low quality.
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = i % 4 == 3 ? 255 : static_cast<std::uint8_t>((i * 7919) % 251);
    Image noisy = Image::fromRgba(pixels, 64, 64);
    ASSERT_FALSE(noisy.isNull());
    // 65 × 64 × 4 bytes are needed, more than the buffer holds.
    EXPECT_TRUE(Image::fromRgba(pixels, 65, 64).isNull());  // too few bytes for the size
    Bytes high = noisy.jpegData(1.0);
    Bytes low = noisy.jpegData(0.1);
    ASSERT_FALSE(high.empty());
    EXPECT_LT(low.size(), high.size());
    // The encoded data begins with the JPEG start-of-image marker.
    EXPECT_EQ(high[0], 0xFF);
    EXPECT_EQ(high[1], 0xD8);
}

TEST(Image, CircleClippingKeepsTheSizeAndClearsOutsideTheOval) {
    Image wide = Image::withColor(Color::blueColor(), {100, 50});
    Image circle = wide.circleClipped();
    ASSERT_FALSE(circle.isNull());
    EXPECT_EQ(circle.size(), wide.size());
    EXPECT_EQ(circle.colorAt(50, 25), Color::blueColor());
    // With the oval centred at (50, 25) and radii 50 × 25, a point is inside when ((x − 50) / 50)²
    // + ((y − 25) / 25)² ≤ 1. For (10, 5) that sum is 0.64 + 0.64 = 1.28, so the point is outside.
    for (auto [x, y] : {std::pair{0, 0}, {99, 0}, {0, 49}, {99, 49}, {10, 5}}) {
        EXPECT_EQ(circle.colorAt(x, y).alpha, 0) << x << "," << y;
    }
    // For (2, 25) the sum is (48 / 50)² = 0.9216, so the point is inside.
    EXPECT_EQ(circle.colorAt(2, 25).alpha, 1);  // inside near the left end of the oval
    double edge = circle.colorAt(50, 0).alpha;  // the top edge is smoothed
    EXPECT_GT(edge, 0);
    EXPECT_LE(edge, 1);
}

// The zlib compressor from stb_image_write, declared here with C linkage; its buffer is released
// with free.
extern "C" unsigned char* stbi_zlib_compress(unsigned char* data, int length, int* outLength, int quality);

namespace {

// The reflected CRC-32 that PNG chunks carry: it starts from all ones, processes one bit at a time
// and inverts the result.
std::uint32_t crc32Of(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Yields the four bytes of a PNG length or dimension field, most significant byte first.
std::string bigEndian(std::uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

// The length counts only the data, while the CRC covers the type and the data together.
std::string chunk(const std::string& type, const std::string& data) {
    return bigEndian(static_cast<std::uint32_t>(data.size())) + type + data + bigEndian(crc32Of(type + data));
}

// A black PNG of one bit a pixel: a few kilobytes that claim width × height pixels.
Bytes onebitPng(int width, int height) {
    // Each row is one filter byte plus the width in bits rounded up to whole bytes, all zero. At
    // 16384 wide that is 2049 bytes a row, about 33.5 MB in all, and it compresses to very little.
    std::vector<unsigned char> rows(static_cast<std::size_t>(height) * (1 + (width + 7) / 8), 0);
    int packedSize = 0;
    unsigned char* packed = stbi_zlib_compress(rows.data(), static_cast<int>(rows.size()), &packedSize, 9);
    std::string header = bigEndian(static_cast<std::uint32_t>(width)) + bigEndian(static_cast<std::uint32_t>(height)) +
                         std::string("\x01\x00\x00\x00\x00", 5);
    // The signature, then IHDR holding width, height and the remaining header fields, one IDAT
    // with the compressed rows, and an empty IEND.
    std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) +
                      chunk("IDAT", std::string(reinterpret_cast<char*>(packed), static_cast<std::size_t>(packedSize))) +
                      chunk("IEND", "");
    free(packed);
    return Bytes(png.begin(), png.end());
}

// ru_maxrss is the process's peak resident size, in kilobytes on Linux; being a peak, it never
// falls, so a difference measures new growth only.
long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

TEST(Image, PictureBeyondThePixelBudgetIsRefusedBeforeDecoding) {
    // 16384 × 16384 is 268,435,456 pixels, which as 4-byte RGBA would be a gigabyte.
    Bytes bomb = onebitPng(16384, 16384);
    ASSERT_LT(bomb.size(), 1024u * 1024) << "a small file for a gigabyte of pixels";
    long before = peakKilobytes();
    EXPECT_TRUE(Image::decode(bomb).isNull());
    EXPECT_TRUE(Image::decode(onebitPng(4097, 4096)).isNull()) << "one column past 4096 × 4096";
    // Neither refusal may raise the peak by 64 MiB, far less than the pixels would need.
    EXPECT_LT(peakKilobytes() - before, 64 * 1024) << "memory grew as if the picture were decoded";

    // Exactly 4096 × 4096 decodes, so the limit falls between this size and one column more.
    Image largest = Image::decode(onebitPng(4096, 4096));
    ASSERT_FALSE(largest.isNull()) << "4096 × 4096 is within the budget";
    EXPECT_EQ(largest.size().width, 4096);
}
