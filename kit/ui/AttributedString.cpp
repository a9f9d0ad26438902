/*
 * Keeps a styled text as a vector of runs, split only where an attribute change needs a boundary
 * and merged again after each edit, so adjacent text runs never have equal attributes. Positions
 * are counted in UTF-16 units by summing each run's unit count while walking the runs. Attachments
 * are one-character runs that are never merged. Equality goes through a string key built from the
 * runs and the paragraph style.
 */
#include "kit/ui/AttributedString.h"

#include <algorithm>
#include <cstdio>

#include "kit/ui/Utf16.h"

namespace kit {
namespace {

constexpr std::string_view kObjectReplacement = "\xEF\xBF\xBC";  // U+FFFC

// %g drops trailing zeros: 2 gives "2" and 1.5 gives "1.5".
std::string number(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

// Fields are joined with '|' so an unset font or colour still keeps its slot; kern is added only
// when it is non-zero.
std::string attributesKey(const TextAttributes& attributes) {
    std::string key;
    if (attributes.font) key += attributes.font->key();
    key += '|';
    if (attributes.color) key += attributes.color->description();
    key += '|';
    key += attributes.strikethrough ? 's' : '-';
    key += attributes.underline ? 'u' : '-';
    if (attributes.kern != 0) key += number(attributes.kern);
    return key;
}

}  // namespace

bool TextAttributes::operator==(const TextAttributes& other) const {
    return font == other.font && color == other.color && strikethrough == other.strikethrough &&
           underline == other.underline && kern == other.kern;
}

AttributedString::AttributedString(std::string_view text, TextAttributes attributes) {
    append(text, std::move(attributes));
}

AttributedString::AttributedString(std::string_view text, const Font& font) {
    TextAttributes attributes;
    attributes.font = font;
    append(text, std::move(attributes));
}

std::string AttributedString::string() const {
    std::string whole;
    for (const Run& run : _runs) whole += run.text;
    return whole;
}

std::size_t AttributedString::length() const {
    std::size_t units = 0;
    for (const Run& run : _runs) units += utf16::length(run.text);
    return units;
}

void AttributedString::append(std::string_view text, TextAttributes attributes) {
    // Empty text adds no run, so a text built only from empty pieces stays empty.
    if (text.empty()) return;
    _runs.push_back(Run{std::string(text), std::move(attributes), std::nullopt});
    mergeNeighbours();
}

void AttributedString::append(const AttributedString& other) {
    for (const Run& run : other._runs) _runs.push_back(run);
    // The appended text's paragraph style is taken only when this text has none.
    if (!_paragraph) _paragraph = other._paragraph;
    mergeNeighbours();
}

void AttributedString::appendAttachment(const Image& image, Size size) {
    _runs.push_back(Run{std::string(kObjectReplacement), {}, TextAttachment{image, size}});
}

void AttributedString::addFont(const Font& font, TextRange range) {
    applyOver(range, [&](TextAttributes& attributes) { attributes.font = font; });
}

void AttributedString::addColor(const Color& color, TextRange range) {
    applyOver(range, [&](TextAttributes& attributes) { attributes.color = color; });
}

void AttributedString::addStrikethrough(bool on, TextRange range) {
    applyOver(range, [&](TextAttributes& attributes) { attributes.strikethrough = on; });
}

void AttributedString::addUnderline(bool on, TextRange range) {
    applyOver(range, [&](TextAttributes& attributes) { attributes.underline = on; });
}

void AttributedString::addKern(double kern, TextRange range) {
    applyOver(range, [&](TextAttributes& attributes) { attributes.kern = kern; });
}

void AttributedString::setLineSpacing(double spacing) {
    // Starts from the default style when none is set, and otherwise keeps the other fields of the
    // existing one.
    ParagraphStyle style = _paragraph.value_or(ParagraphStyle{});
    style.lineSpacing = spacing;
    _paragraph = style;
}

void AttributedString::setAlignment(TextAlignment alignment) {
    ParagraphStyle style = _paragraph.value_or(ParagraphStyle{});
    style.alignment = alignment;
    _paragraph = style;
}

template <class Change>
void AttributedString::applyOver(TextRange range, Change change) {
    std::size_t total = length();
    // The range is clamped to the text: with length 10, {8, 5} covers units 8 to 10, and {12, 3}
    // is empty and changes nothing.
    std::size_t begin = std::min(range.location, total);
    std::size_t end = begin + std::min(range.length, total - begin);
    if (begin == end) return;
    // Cutting at both ends leaves every run wholly inside or wholly outside the range; splits do
    // not move UTF-16 positions, so the second cut needs no adjustment.
    splitAt(begin);
    splitAt(end);
    std::size_t position = 0;
    for (Run& run : _runs) {
        std::size_t units = utf16::length(run.text);
        // Only runs wholly inside the range change; the merge afterwards rejoins runs that the
        // change made equal to a neighbour.
        if (position >= begin && position + units <= end) change(run.attributes);
        position += units;
    }
    mergeNeighbours();
}

void AttributedString::splitAt(std::size_t target) {
    std::size_t position = 0;
    for (std::size_t i = 0; i < _runs.size(); ++i) {
        std::size_t units = utf16::length(_runs[i].text);
        // A target on a boundary or past the end splits nothing. For a run "abcdef" starting at 0,
        // target 2 leaves "ab" and inserts "cdef" after it with the same attributes.
        if (target > position && target < position + units && !_runs[i].attachment) {
            std::size_t cut = utf16::byteOffset(_runs[i].text, target - position);
            Run tail{_runs[i].text.substr(cut), _runs[i].attributes, std::nullopt};
            _runs[i].text.resize(cut);
            _runs.insert(_runs.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(tail));
            return;
        }
        position += units;
    }
}

void AttributedString::mergeNeighbours() {
    // The index stays put after a merge, so a chain of equal runs collapses into one in a single
    // pass.
    for (std::size_t i = 1; i < _runs.size();) {
        Run& previous = _runs[i - 1];
        Run& current = _runs[i];
        if (!previous.attachment && !current.attachment && previous.attributes == current.attributes) {
            previous.text += current.text;
            _runs.erase(_runs.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

std::string AttributedString::key() const {
    std::string key;
    for (const Run& run : _runs) {
        key += run.text;
        // Control characters separate a run's text from its attributes and end each run; the image
        // itself is not in the key, only the attachment's size.
        key += '\x1f';
        key += attributesKey(run.attributes);
        if (run.attachment) key += number(run.attachment->size.width) + 'x' + number(run.attachment->size.height);
        key += '\x1e';
    }
    if (_paragraph) {
        key += static_cast<char>('0' + static_cast<int>(_paragraph->alignment));
        key += static_cast<char>('0' + static_cast<int>(_paragraph->lineBreakMode));
        key += number(_paragraph->lineSpacing);
    }
    return key;
}

bool AttributedString::operator==(const AttributedString& other) const {
    // Because keys are compared, colours compare by their description and attachments by size
    // alone.
    return key() == other.key();
}

}  // namespace kit
