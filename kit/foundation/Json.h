#pragma once
// JSON to kit::Value and back. Decoding goes straight into Value through nlohmann-json's SAX
// interface, with mutable (shared) containers; it never throws.

#include <string>
#include <string_view>

#include "kit/foundation/Value.h"

namespace kit {

struct JsonResult {
    Value value;        // nil when the text is not JSON
    std::string error;  // empty on success, else a readable message
    bool ok() const { return error.empty(); }
};

class Json {
public:
    // The most values (scalars and containers) one document may hold. Each costs tens of bytes
    // however short its text ("{}," is three), so this bounds what a hostile reply can cost.
    static constexpr std::size_t maxValues = 1'000'000;

    // Refuses, with an error: text that is not JSON, a raw NUL byte anywhere (it would otherwise
    // end the document early), nesting beyond 512 levels and more than valueCap values.
    // Integers from 2^63 to 2^64 - 1 stay exact (Value::isLargeUnsigned).
    static JsonResult decode(std::string_view text, std::size_t valueCap = maxValues);
    // Compact, or pretty (two-space indent, "key" : value) as the phone's serialiser writes it.
    // Nil encodes as null; data as base64 text; objects as null.
    static std::string encode(const Value& value, bool pretty = false);
};

}  // namespace kit
