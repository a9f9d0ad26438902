#pragma once
// kit::AttributedString: a text in runs, each with its own font, colour, strike-through,
// underline and letter spacing (kern), plus image attachments of a given size, and a paragraph
// style (alignment, line break, line spacing) for the whole text. Ranges count UTF-16 units, as
// the platform's attributed strings do. An attribute a run does not set falls to the view that
// shows the text (its font and colour).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/ui/Color.h"
#include "kit/ui/Font.h"
#include "kit/ui/Geometry.h"
#include "kit/ui/Image.h"
#include "kit/ui/ParagraphStyle.h"

namespace kit {

struct TextRange {
    std::size_t location = 0;
    std::size_t length = 0;
};

// Attributes of a run; unset ones fall to the showing view.
struct TextAttributes {
    std::optional<Font> font;
    std::optional<Color> color;
    bool strikethrough = false;
    bool underline = false;
    double kern = 0;  // extra points between characters

    bool operator==(const TextAttributes& other) const;
};

// An image shown inline, as one character, with the size it takes in the line.
struct TextAttachment {
    Image image;
    Size size;
};

class AttributedString {
public:
    struct Run {
        std::string text;  // UTF-8
        TextAttributes attributes;
        std::optional<TextAttachment> attachment;  // text is U+FFFC when set
    };

    AttributedString() = default;
    explicit AttributedString(std::string_view text, TextAttributes attributes = {});
    AttributedString(std::string_view text, const Font& font);

    std::string string() const;  // the whole text, UTF-8
    std::size_t length() const;  // in UTF-16 units
    bool empty() const { return _runs.empty(); }
    const std::vector<Run>& runs() const { return _runs; }

    void append(std::string_view text, TextAttributes attributes = {});
    void append(const AttributedString& other);
    void appendAttachment(const Image& image, Size size);

    // Set an attribute over a range (clamped to the text); other attributes stay.
    void addFont(const Font& font, TextRange range);
    void addColor(const Color& color, TextRange range);
    void addStrikethrough(bool on, TextRange range);
    void addUnderline(bool on, TextRange range);
    void addKern(double kern, TextRange range);
    TextRange wholeRange() const { return {0, length()}; }

    const std::optional<ParagraphStyle>& paragraphStyle() const { return _paragraph; }
    void setParagraphStyle(const ParagraphStyle& style) { _paragraph = style; }
    void setLineSpacing(double spacing);
    void setAlignment(TextAlignment alignment);

    // Identity for caches: texts, attributes and paragraph style (attachments by their size).
    std::string key() const;
    bool operator==(const AttributedString& other) const;

private:
    template <class Change>
    void applyOver(TextRange range, Change change);
    void splitAt(std::size_t position);  // makes a run boundary at the UTF-16 position
    void mergeNeighbours();

    std::vector<Run> _runs;
    std::optional<ParagraphStyle> _paragraph;
};

}  // namespace kit
