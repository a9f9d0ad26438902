#pragma once
// QrPicture: a QR code of a text as a PNG picture (black modules on white, with the four-module
// quiet zone readers need), made with libqrencode (loaded on first use).

#include <optional>
#include <string>
#include <string_view>

namespace shop {

class QrPicture {
public:
    static constexpr int kModulePixels = 8;
    static constexpr int kQuietModules = 4;

    // The PNG bytes, or nothing when the text cannot be encoded (empty, or too long for a code).
    static std::optional<std::string> png(std::string_view text);
};

}  // namespace shop
