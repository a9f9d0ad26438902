#pragma once
// DetailText: how the media pages' detail rows measure and dress their texts, so that a layout
// frame measures exactly what its cell shows. Paragraphs (descriptions, advert texts) are the
// light font 15 with letters 1 point apart and 5 points between lines. Class operations only.

#include <string>

#include "kit/foundation/Value.h"
#include "kit/ui/AttributedString.h"
#include "kit/ui/Geometry.h"

namespace kelvora {

class DetailText {
public:
    // The size of a plain text in the light font of the size, wrapped at the width.
    static kit::Size size(const std::string& text, double fontSize, double width);
    // The same in the bold system font, on one line.
    static kit::Size boldLineSize(const std::string& text, double fontSize);
    // A paragraph as it is shown, and its size at the width; an empty paragraph takes no room.
    static kit::AttributedString paragraph(const std::string& text);
    static kit::Size paragraphSize(const std::string& text, double width);
    // "¥ " and the price as text (a number shows its digits); nothing when there is no price.
    static std::string price(const kit::Value& price);
    // A reference price: the text struck through over its whole length.
    static kit::AttributedString struckThrough(const std::string& text);
};

}  // namespace kelvora
