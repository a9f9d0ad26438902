#pragma once
// Reading a whole number from request text. Every number a request carries goes through here, so
// that an overlong, signed or otherwise hostile value is refused where it is parsed instead of
// overflowing an arithmetic further on.

#include <optional>
#include <string_view>

namespace shop {

class NumberParam {
public:
    // The decimal number (digits with an optional leading "-") when it lies within [min, max];
    // nothing for any other text, for an empty one, or for a number out of range.
    static std::optional<long long> parse(std::string_view text, long long min, long long max);
};

}  // namespace shop
