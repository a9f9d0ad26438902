/*
 * Parses an unsigned decimal text of bounded length into a long long, giving nothing for empty,
 * overlong or non-digit input.
 */
#include "shopserver/actions/DecimalDigits.h"

#include <algorithm>

namespace shop {

std::optional<long long> DecimalDigits::read(std::string_view text, std::size_t maxDigits) {
    // Eighteen nines still lie below the long long maximum, so the loop cannot overflow.
    constexpr std::size_t kMostThatFit = 18;
    if (text.empty() || text.size() > std::min(maxDigits, kMostThatFit)) return std::nullopt;
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace shop
