/*
 * Measures and dresses detail texts through Utility with Palette fonts. A paragraph is both built
 * and measured from the same three constants, so a frame measured with paragraphSize matches what
 * paragraph gives a label.
 */
#include "media/DetailText.h"

#include <limits>

#include "core/Palette.h"
#include "core/Utility.h"

namespace kelvora {

namespace {

constexpr double kParagraphFont = 15;
constexpr double kLetterSpacing = 1;
constexpr double kLineSpacing = 5;

}  // namespace

kit::Size DetailText::size(const std::string& text, double fontSize, double width) {
    return Utility::getTextString(&text, Palette::font(fontSize), static_cast<float>(width));
}

kit::Size DetailText::boldLineSize(const std::string& text, double fontSize) {
    // The largest float as the width means the text never wraps, so the size is that of a single
    // line.
    return Utility::getTextString(&text, kit::Font::boldSystemFont(fontSize), std::numeric_limits<float>::max());
}

kit::AttributedString DetailText::paragraph(const std::string& text) {
    return Utility::getAttributedString(&text, Palette::font(kParagraphFont), kLetterSpacing, kLineSpacing);
}

// An absent text measures nothing, as the platform's measure of a nil text does.
kit::Size DetailText::paragraphSize(const std::string& text, double width) {
    // Returns a zero size without building or measuring anything.
    if (text.empty()) return {};
    kit::AttributedString shown = paragraph(text);
    // The attributed form is passed along so letter and line spacing count in the measured size.
    return Utility::getTextString(&text, Palette::font(kParagraphFont), static_cast<float>(width), &shown);
}

std::string DetailText::price(const kit::Value& price) {
    std::string text = price.stringValue();
    // An empty price text gives an empty string, not a lone "¥ ".
    return text.empty() ? "" : "¥ " + text;
}

kit::AttributedString DetailText::struckThrough(const std::string& text) {
    kit::AttributedString struck(text);
    struck.addStrikethrough(true, struck.wholeRange());
    return struck;
}

}  // namespace kelvora
