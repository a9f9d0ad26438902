#pragma once
// Percent escaping over UTF-8 bytes with a caller-chosen set of characters left as they are.

#include <string>
#include <string_view>

namespace kit {

class PercentEscape {
public:
    // Only the unreserved characters stay: A-Z a-z 0-9 - . _ ~. Everything else, the URL
    // delimiters ":/?&=;+!@#$()',*[]%" included, is escaped; for query keys and values.
    static constexpr std::string_view queryValueAllowed =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~";

    // Every byte not in allowed becomes %XX with upper-case hexadecimal digits.
    static std::string escape(std::string_view text, std::string_view allowed = queryValueAllowed);
    // Each "%" with two hexadecimal digits becomes that byte; anything else stays as it is.
    static std::string unescape(std::string_view text);
};

}  // namespace kit
