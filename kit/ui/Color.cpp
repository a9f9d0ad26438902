/*
 * Converts Color's 0-1 components to and from bytes and hex text. Parsing packs all hex digits
 * into one integer, then splits it by digit count; output clamps each component and rounds it to a
 * byte.
 */
#include "kit/ui/Color.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kit {

namespace {

std::uint8_t to255(double component) {
    // Out-of-range components saturate: 1.2 gives 255, -0.1 gives 0; 0.5 * 255 = 127.5 rounds to
    // 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(component, 0.0, 1.0) * 255));
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

Color Color::fromRGB(double red, double green, double blue, double alpha) {
    return {red / 255.0, green / 255.0, blue / 255.0, alpha};
}

Color Color::fromHex(std::uint32_t rgb, double alpha) {
    // 0x3366CC splits into 51, 102 and 204, each later divided by 255.
    return fromRGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, alpha);
}

Color Color::fromHexText(std::string_view text) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    std::uint32_t value = 0;
    for (char c : text) {
        int digit = hexDigit(c);
        // Any non-hex character, a second '#' included, makes the whole text clear; empty text
        // falls to the default case.
        if (digit < 0) return clearColor();
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    switch (text.size()) {
    case 3: {
        // Each short digit is doubled: 0xA * 17 = 170 = 0xAA.
        auto nibble = [&](int shift) { return ((value >> shift) & 0xF) * 17.0; };
        return fromRGB(nibble(8), nibble(4), nibble(0));
    }
    case 6: return fromHex(value);
    // The last two digits are alpha: FF gives 1.0.
    case 8: return fromHex(value >> 8, (value & 0xFF) / 255.0);
    default: return clearColor();
    }
}

std::uint8_t Color::red255() const { return to255(red); }
std::uint8_t Color::green255() const { return to255(green); }
std::uint8_t Color::blue255() const { return to255(blue); }
std::uint8_t Color::alpha255() const { return to255(alpha); }

std::string Color::description() const {
    char text[16];
    std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", red255(), green255(), blue255(), alpha255());
    return text;
}

}  // namespace kit
