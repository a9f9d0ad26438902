/*
 * Turns a text into a PNG QR code: libqrencode encodes the text into a square of module bytes,
 * draw() scales each module to kModulePixels by kModulePixels grey pixels inside a light border
 * kQuietModules wide, and PictureStore::encodePng writes the one-channel image.
 */
#include "shopserver/QrPicture.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "kit/foundation/Log.h"
#include "shopserver/PictureStore.h"
#include "shopserver/QrencodeLibrary.h"

namespace shop {

namespace {

// Deleter that frees the code through the loaded library's own free function.
struct CodeFree {
    const QrencodeLibrary* library;
    void operator()(QRcode* code) const { library->QRcode_free(code); }
};

constexpr std::uint8_t kDark = 0;
constexpr std::uint8_t kLight = 255;

// One grey pixel row per picture row; a module is dark when the low bit of its byte is set.
std::vector<std::uint8_t> draw(const QRcode& code) {
    // For a 21-module code: (21 + 8) × 8 = 232 pixels a side.
    int side = (code.width + 2 * QrPicture::kQuietModules) * QrPicture::kModulePixels;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), kLight);
    for (int y = 0; y < code.width; ++y) {
        for (int x = 0; x < code.width; ++x) {
            if (!(code.data[y * code.width + x] & 1)) continue;
            int left = (x + QrPicture::kQuietModules) * QrPicture::kModulePixels;
            int top = (y + QrPicture::kQuietModules) * QrPicture::kModulePixels;
            for (int row = top; row < top + QrPicture::kModulePixels; ++row) {
                std::fill_n(pixels.begin() + row * side + left, QrPicture::kModulePixels, kDark);
            }
        }
    }
    return pixels;
}

}  // namespace

std::optional<std::string> QrPicture::png(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::string error;
    const QrencodeLibrary* library = QrencodeLibrary::shared(error);
    if (!library) {
        kit::Log::print("share code: ", error);
        return std::nullopt;
    }
    // Copied so the library gets a NUL-terminated string.
    std::string terminated(text);
    std::unique_ptr<QRcode, CodeFree> code(library->QRcode_encodeString8bit(terminated.c_str(), 0, QR_ECLEVEL_M),
                                           CodeFree{library});
    // Null when the library cannot encode the text, such as one too long for any code.
    if (!code) return std::nullopt;
    std::vector<std::uint8_t> pixels = draw(*code);
    // The same side draw() used, so encodePng reads exactly its pixels.
    int side = (code->width + 2 * kQuietModules) * kModulePixels;
    return PictureStore::encodePng(side, side, 1, pixels.data());
}

}  // namespace shop
