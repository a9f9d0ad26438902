#pragma once
// A typed binary file format for value graphs: what goes in comes back with the same types
// (an integer stays an integer, the text "1" stays a text, a bool stays a bool), containers as
// fresh mutable ones. Objects cannot be archived: in an array they become nil, in a dictionary
// their key is left out.
//
// Layout (integers little-endian): "KVAR", version u16, reserved u16, body length u64, SHA-1 of
// the body (20 bytes), body. The body is one value: a tag byte, then for integer 8 bytes, for
// double its 8-byte IEEE form, for text and data a u32 length and the bytes, for an array a u32
// count and the items, for a dictionary a u32 count and (u32 key length, key, value) pairs.
// Reading checks every length and the checksum; anything wrong reads as nil.

#include <optional>
#include <string>
#include <string_view>

#include "kit/foundation/Value.h"

namespace kit {

class Archive {
public:
    static constexpr int maxDepth = 512;  // nesting deeper than this is refused both ways

    // nullopt when the graph nests too deep (or loops back into itself) or a part exceeds 4 GB.
    static std::optional<std::string> encode(const Value& root);
    static Value decode(std::string_view bytes);

    // Writes atomically (owner-only); false when it cannot, and an earlier file stays whole.
    static bool writeFile(const std::string& path, const Value& root);
    // nil for a missing, truncated or corrupt file.
    static Value readFile(const std::string& path);
};

}  // namespace kit
