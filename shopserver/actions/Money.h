#pragma once
// Amounts in fen, so that sums and discounts are exact; the shop shows them as yuan texts ("199.00").

#include <optional>
#include <string>

#include "kit/foundation/Value.h"

namespace shop {

class Money {
public:
    // "129.00", "12.5", 129 -> fen; anything that is not a number reads as 0.
    static long long fenOf(const kit::Value& yuan);
    static std::string yuan(long long fen);
    // A yuan text as a payment provider reports it ("144.35", "7", "0.5"): digits with at most two
    // decimals, read exactly; nothing for any other text.
    static std::optional<long long> exactFenOf(const std::string& yuan);
};

}  // namespace shop
