#pragma once
// Draws a seed picture that says what it stands for: a band of its category's colour, its kind at
// the top and its name large in the middle, so a shopper tells goods apart at a glance.

#include <cstdint>
#include <vector>

#include "shopserver/PictureCaptions.h"

namespace shop {

class PictureDrawing {
public:
    // RGB pixels, rows packed, width × height.
    static std::vector<std::uint8_t> draw(const PictureCaption& caption, int width, int height);
};

}  // namespace shop
