#pragma once
// kit::Color: an RGBA colour with components from 0 to 1.

#include <cstdint>
#include <string>
#include <string_view>

namespace kit {

struct Color {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 0;  // a default colour is clear

    bool operator==(const Color&) const = default;

    // Components 0-255 and alpha 0-1, as the shop's colour macros give them.
    static Color fromRGB(double red, double green, double blue, double alpha = 1.0);
    // 0xRRGGBB
    static Color fromHex(std::uint32_t rgb, double alpha = 1.0);
    // "#RRGGBB", "RRGGBB", "#RGB" or "#RRGGBBAA"; anything else gives clear.
    static Color fromHexText(std::string_view text);
    static Color fromWhite(double white, double alpha = 1.0) { return {white, white, white, alpha}; }

    static Color clearColor() { return {}; }
    static Color blackColor() { return {0, 0, 0, 1}; }
    static Color whiteColor() { return {1, 1, 1, 1}; }
    static Color grayColor() { return {0.5, 0.5, 0.5, 1}; }
    static Color lightGrayColor() { return {2.0 / 3, 2.0 / 3, 2.0 / 3, 1}; }
    static Color darkGrayColor() { return {1.0 / 3, 1.0 / 3, 1.0 / 3, 1}; }
    static Color redColor() { return {1, 0, 0, 1}; }
    static Color greenColor() { return {0, 1, 0, 1}; }
    static Color blueColor() { return {0, 0, 1, 1}; }
    static Color yellowColor() { return {1, 1, 0, 1}; }
    static Color orangeColor() { return {1, 0.5, 0, 1}; }
    static Color purpleColor() { return {0.5, 0, 0.5, 1}; }
    static Color brownColor() { return {0.6, 0.4, 0.2, 1}; }
    static Color cyanColor() { return {0, 1, 1, 1}; }
    static Color magentaColor() { return {1, 0, 1, 1}; }
    static Color groupTableViewBackgroundColor() { return {0.937, 0.937, 0.957, 1}; }

    Color withAlpha(double newAlpha) const { return {red, green, blue, newAlpha}; }
    bool isClear() const { return alpha <= 0; }
    // Each component rounded to 0-255.
    std::uint8_t red255() const;
    std::uint8_t green255() const;
    std::uint8_t blue255() const;
    std::uint8_t alpha255() const;
    std::string description() const;  // "#RRGGBBAA"
};

}  // namespace kit
