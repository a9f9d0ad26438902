#pragma once
// Draws a seed picture that says what it stands for, laid out for where it shows: a goods' or an
// article's name in the middle of a band of its category's colour, kept inside the part that every
// row's crop leaves; a video's title low, clear of the play button; a category's scene without
// words (the screen prints the name); a store's or message's single character, legible at 25
// points; a face for a person; a coupon's value. A record's further pictures turn the colours and
// the light so that no two look alike.

#include <cstdint>
#include <vector>

#include "shopserver/PictureCaptions.h"

namespace shop {

class PictureDrawing {
public:
    // RGB pixels, rows packed, width × height.
    static std::vector<std::uint8_t> draw(const PictureCaption& caption, int width, int height);
    // The same, for a name without a caption: a calm wash of a colour chosen by the name.
    static std::vector<std::uint8_t> drawPlain(std::uint32_t seed, int width, int height);
};

}  // namespace shop
