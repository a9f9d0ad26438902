#pragma once
// UploadedPicture: what the server accepts as a picture from a client: JPEG or PNG bytes that
// decode, within a budget of decoded bytes checked before decoding: pixels times channels times
// bytes a sample (two for a 16-bit PNG, which the decoder holds at full depth before it narrows it).

#include <optional>
#include <string>
#include <string_view>

namespace shop {

class UploadedPicture {
public:
    static constexpr long long kMaxDecodedBytes = 4096LL * 4096LL * 4;  // 16 megapixels of 8-bit RGBA

    // "jpg" or "png" when the bytes are such a picture and decode; nothing otherwise.
    static std::optional<std::string> extensionOf(std::string_view bytes);
    static std::string contentTypeFor(std::string_view extension);
};

}  // namespace shop
