#pragma once
// DecimalDigits: the one reading of a number that the payment roads take as plain digits (order
// ids, amounts in fen, the parts of a yuan text): no sign, no space, not empty, and at most as
// many digits as the caller allows, so that it always fits a long long.

#include <cstddef>
#include <optional>
#include <string_view>

namespace shop {

class DecimalDigits {
public:
    static std::optional<long long> read(std::string_view text, std::size_t maxDigits);
};

}  // namespace shop
