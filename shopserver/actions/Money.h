#pragma once
// Amounts in fen, so that sums and discounts are exact; the shop shows them as yuan texts ("199.00").

#include <string>

#include "kit/foundation/Value.h"

namespace shop {

class Money {
public:
    // "129.00", "12.5", 129 -> fen; anything that is not a number reads as 0.
    static long long fenOf(const kit::Value& yuan);
    static std::string yuan(long long fen);
};

}  // namespace shop
