#pragma once
// Text positions counted in UTF-16 code units, the way the platform's text ranges count them,
// over UTF-8 storage. Positions past the end clamp to the end; a position inside a character
// (between the halves of a surrogate pair, or inside a UTF-8 sequence) moves to its start.

#include <cstddef>
#include <string>
#include <string_view>

namespace kit::utf16 {

// Number of UTF-16 code units of the UTF-8 text.
std::size_t length(std::string_view utf8);
// Byte offset in the UTF-8 text of the UTF-16 position.
std::size_t byteOffset(std::string_view utf8, std::size_t position);
// UTF-16 position of the byte offset.
std::size_t position(std::string_view utf8, std::size_t byteOffset);
// The text with the UTF-16 range [location, location + length) replaced.
std::string replace(std::string_view utf8, std::size_t location, std::size_t length, std::string_view with);
// UTF-16 units of the last character of the text (0 when empty): what a delete key removes.
std::size_t lastCharacterLength(std::string_view utf8);
// The UTF-16 range [location, location + length) of the text, as UTF-8.
std::string substring(std::string_view utf8, std::size_t location, std::size_t length);

}  // namespace kit::utf16
