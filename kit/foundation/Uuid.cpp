/*
 * Builds random version-4 UUID texts. Sixteen bytes come from OpenSSL, or from std::random_device
 * when that fails. Their version and variant bits are set, and each byte is printed as two
 * upper-case hex digits, high nibble first, in dash-separated groups.
 */
#include "kit/foundation/Uuid.h"

#include <openssl/rand.h>

#include <array>
#include <random>

namespace kit {
namespace {

std::array<unsigned char, 16> randomBytes() {
    std::array<unsigned char, 16> bytes{};
    // RAND_bytes returns 1 only on success; the cast keeps the low byte of each random_device
    // draw.
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        std::random_device device;  // OpenSSL's generator failed to seed: the system's source
        for (auto& byte : bytes) byte = static_cast<unsigned char>(device());
    }
    return bytes;
}

}  // namespace

std::string Uuid::random() {
    static const char digits[] = "0123456789ABCDEF";
    std::array<unsigned char, 16> bytes = randomBytes();
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);  // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0x0f];
    }
    return text;
}

}  // namespace kit
