#pragma once
// UploadedPicture: what the server accepts as a picture from a client: JPEG or PNG bytes that
// decode, within a pixel budget checked before decoding.

#include <optional>
#include <string>
#include <string_view>

namespace shop {

class UploadedPicture {
public:
    static constexpr long long kMaxPixels = 4096LL * 4096LL;

    // "jpg" or "png" when the bytes are such a picture and decode; nothing otherwise.
    static std::optional<std::string> extensionOf(std::string_view bytes);
    static std::string contentTypeFor(std::string_view extension);
};

}  // namespace shop
