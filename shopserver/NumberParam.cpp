/*
 * Parses a signed decimal into a long long and checks it against a range.
 */
#include "shopserver/NumberParam.h"

#include <charconv>

namespace shop {

std::optional<long long> NumberParam::parse(std::string_view text, long long min, long long max) {
    long long value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars refuses "+" and spaces; trailing text or overflow gives nothing.
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    if (value < min || value > max) return std::nullopt;
    return value;
}

}  // namespace shop
