/*
 * Converts between UTF-16 code-unit positions and byte offsets in UTF-8 text, and builds replace
 * and substring on that mapping. Each character's UTF-16 width comes from the length of its UTF-8
 * sequence: a four-byte sequence counts as two units, every other one as one. Stray or truncated
 * bytes count as one-unit characters, so a walk always advances and ends at the text's end.
 */
#include "kit/ui/Utf16.h"

#include <algorithm>
#include <cstdint>

namespace kit::utf16 {
namespace {

// Length in bytes of the UTF-8 sequence that starts with the byte; a stray byte counts as one.
std::size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    // Continuation bytes and invalid lead bytes fall through to one byte, so malformed text is
    // still walked one byte at a time.
    return 1;
}

// UTF-16 units of the character whose sequence has that length.
std::size_t unitsOf(std::size_t sequence) { return sequence == 4 ? 2 : 1; }

std::size_t saturatingEnd(std::size_t location, std::size_t count) {
    // Example: location 5 with count SIZE_MAX would wrap to 4; saturating keeps the end past the
    // text, so it clamps to the end.
    return count > SIZE_MAX - location ? SIZE_MAX : location + count;
}

}  // namespace

std::size_t length(std::string_view utf8) {
    return position(utf8, utf8.size());
}

std::size_t byteOffset(std::string_view utf8, std::size_t target) {
    std::size_t units = 0, offset = 0;
    while (offset < utf8.size()) {
        // The length is capped at the bytes left, so a sequence cut off at the end of the text is
        // taken as the rest of the text.
        std::size_t sequence = std::min(sequenceLength(static_cast<unsigned char>(utf8[offset])), utf8.size() - offset);
        std::size_t next = units + unitsOf(sequence);
        // A character that would cross the target is not entered. Example: in "a" followed by a
        // four-byte emoji, target 2 lies between the emoji's halves; units reach 1 at offset 1,
        // the emoji would make 3, so offset 1 is returned.
        if (next > target) break;
        units = next;
        offset += sequence;
    }
    return offset;
}

std::size_t position(std::string_view utf8, std::size_t byteLimit) {
    std::size_t units = 0, offset = 0;
    byteLimit = std::min(byteLimit, utf8.size());
    while (offset < byteLimit) {
        std::size_t sequence = std::min(sequenceLength(static_cast<unsigned char>(utf8[offset])), utf8.size() - offset);
        // Only characters that end at or before the limit count; a limit inside a sequence counts
        // up to that character's start.
        if (offset + sequence > byteLimit) break;
        units += unitsOf(sequence);
        offset += sequence;
    }
    return units;
}

std::string replace(std::string_view utf8, std::size_t location, std::size_t count, std::string_view with) {
    std::size_t begin = byteOffset(utf8, location);
    // Taking the max keeps end no less than begin, so the substr calls below never get a negative
    // span.
    std::size_t end = std::max(begin, byteOffset(utf8, saturatingEnd(location, count)));
    std::string result;
    result.reserve(utf8.size() - (end - begin) + with.size());
    result.append(utf8.substr(0, begin)).append(with).append(utf8.substr(end));
    return result;
}

std::size_t lastCharacterLength(std::string_view utf8) {
    if (utf8.empty()) return 0;
    std::size_t start = utf8.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(utf8[start]) & 0xC0) == 0x80) --start;
    return length(utf8.substr(start));
}

std::string substring(std::string_view utf8, std::size_t location, std::size_t count) {
    std::size_t begin = byteOffset(utf8, location);
    std::size_t end = std::max(begin, byteOffset(utf8, saturatingEnd(location, count)));
    return std::string(utf8.substr(begin, end - begin));
}

}  // namespace kit::utf16
