/*
 * Accepts bytes in stages: the leading magic bytes pick the extension, and stb reads the header
 * for the size and channels. The decoded size is then held to kMaxDecodedBytes, and only after
 * that does a full decode confirm the bytes, freeing the pixels at once.
 */
#include "shopserver/UploadedPicture.h"

#include <stb/stb_image.h>

namespace shop {
namespace {

bool startsWith(std::string_view bytes, std::string_view magic) { return bytes.substr(0, magic.size()) == magic; }

}  // namespace

std::optional<std::string> UploadedPicture::extensionOf(std::string_view bytes) {
    std::string extension;
    if (startsWith(bytes, "\xFF\xD8\xFF")) extension = "jpg";
    else if (startsWith(bytes, "\x89PNG\r\n\x1A\n")) extension = "png";
    else return std::nullopt;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    int length = static_cast<int>(bytes.size()), width = 0, height = 0, channels = 0;
    // The 64 MiB cap comes before any use of the length, which keeps the size cast to int in
    // range.
    if (bytes.size() > 64 * 1024 * 1024 || !stbi_info_from_memory(data, length, &width, &height, &channels)) {
        return std::nullopt;
    }
    long long sampleBytes = stbi_is_16_bit_from_memory(data, length) ? 2 : 1;
    // The product is taken in long long: 4096×4096×4×1 equals the budget and passes, while the
    // same picture at 16 bits doubles it and is refused.
    if (width < 1 || height < 1 || static_cast<long long>(width) * height * channels * sampleBytes > kMaxDecodedBytes) {
        return std::nullopt;
    }
    stbi_uc* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 0);
    if (!pixels) return std::nullopt;
    stbi_image_free(pixels);
    return extension;
}

std::string UploadedPicture::contentTypeFor(std::string_view extension) {
    // Any extension other than "png" maps to JPEG.
    return extension == "png" ? "image/png" : "image/jpeg";
}

}  // namespace shop
