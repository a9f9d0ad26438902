#pragma once
// The query form of every shop request: pairs ordered by key in byte order, "key=value" joined by
// "&", keys and values percent-escaped in UTF-8 with only the unreserved characters
// A-Z a-z 0-9 - . _ ~ left as they are. Numbers are written as decimal text, bools as 1 and 0.
// Nested containers are flattened the way the phone's form serialiser does: key[]=... for array
// elements, key[sub]=... for dictionary entries (sub keys sorted too).

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kit/foundation/Value.h"

namespace kit {

class QueryString {
public:
    using Pair = std::pair<std::string, std::string>;

    // The flattened pairs of a parameter dictionary, unescaped, in the order they are sent.
    // A JSON null is sent as a key without a value; opaque objects are left out.
    static std::vector<Pair> pairs(const Value& parameters);
    // The escaped query text (no leading "?"); empty for an empty or non-dictionary value.
    static std::string encode(const Value& parameters);
    // Percent-escapes everything except A-Z a-z 0-9 - . _ ~ (upper-case hex digits).
    static std::string escape(std::string_view text);
    // The address with the query appended after "?" (or "&" when it already has a query).
    static std::string appendTo(const std::string& url, const Value& parameters);

private:
    static void flattenAll(const Value& parameters, std::vector<Pair>& out, std::vector<bool>& keyOnly);
    static void flatten(const std::string& key, const Value& value, std::vector<Pair>& out,
                        std::vector<bool>& keyOnly);
};

}  // namespace kit
