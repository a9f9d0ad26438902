#pragma once
// How the lines of a text are broken, aligned and spaced.

namespace kit {

enum class TextAlignment { Left, Center, Right, Justified, Natural };

enum class LineBreakMode { WordWrap, CharWrap, Clip, TruncateHead, TruncateTail, TruncateMiddle };

struct ParagraphStyle {
    TextAlignment alignment = TextAlignment::Natural;
    LineBreakMode lineBreakMode = LineBreakMode::WordWrap;
    double lineSpacing = 0;  // extra points between lines

    bool operator==(const ParagraphStyle& other) const = default;
};

}  // namespace kit
