/*
 * Converts text to percent-escaped form and back, one byte at a time. escape keeps only the bytes
 * in the allowed set, and unescape decodes only complete %XX triples, so a malformed escape passes
 * through unchanged.
 */
#include "kit/foundation/PercentEscape.h"

#include <array>

namespace kit {
namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::string PercentEscape::escape(std::string_view text, std::string_view allowed) {
    static const char digits[] = "0123456789ABCDEF";
    std::array<bool, 256> keep{};
    // The table is indexed by unsigned byte, so bytes above 127 use slots 128 to 255.
    for (char c : allowed) keep[static_cast<unsigned char>(c)] = true;
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (keep[byte]) {
            escaped += c;
        } else {
            escaped += '%';
            escaped += digits[byte >> 4];
            escaped += digits[byte & 0x0f];
        }
    }
    return escaped;
}

std::string PercentEscape::unescape(std::string_view text) {
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A % counts only when two characters follow it and both are hex digits, so "%4" at the
        // end or "%zz" is copied as it is.
        int high = i + 2 < text.size() && text[i] == '%' ? hexDigit(text[i + 1]) : -1;
        int low = high >= 0 ? hexDigit(text[i + 2]) : -1;
        if (low >= 0) {
            plain += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            plain += text[i];
        }
    }
    return plain;
}

}  // namespace kit
