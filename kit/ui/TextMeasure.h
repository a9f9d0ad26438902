#pragma once
// kit::TextMeasure: the size a text takes, through the same pango layout that draws it
// (TextLayout). Sizes are in points and not rounded; an empty text measures zero. The same texts
// are measured again and again (rows, cells, labels), so results are kept in a cache of recent
// measurements keyed by the text, its attributes and the box.

#include <cstddef>
#include <string_view>

#include "kit/ui/AttributedString.h"
#include "kit/ui/Font.h"
#include "kit/ui/Geometry.h"
#include "kit/ui/TextLayout.h"

namespace kit {

class TextMeasure {
public:
    static Size size(const AttributedString& text, const TextBox& box);
    // A plain text in one font; width 0 or less is no limit, maxLines 0 no limit.
    static Size size(std::string_view text, const Font& font, double width = 0, int maxLines = 0,
                     LineBreakMode mode = LineBreakMode::WordWrap);

    static void setCacheCapacity(std::size_t entries);  // 0 turns the cache off
    static std::size_t cacheCount();
    static void clearCache();
    // Measurements that had to lay the text out (cache misses), since the start.
    static std::size_t layoutsBuilt();
};

}  // namespace kit
