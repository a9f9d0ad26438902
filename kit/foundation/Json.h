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
    static JsonResult decode(std::string_view text);
    // Compact, or pretty (two-space indent, "key" : value) as the phone's serialiser writes it.
    // Nil encodes as null; data as base64 text; objects as null.
    static std::string encode(const Value& value, bool pretty = false);
};

}  // namespace kit
