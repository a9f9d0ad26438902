#pragma once
// Amounts in fen, so that sums and discounts are exact; the shop shows them as yuan texts ("199.00").

#include <cstddef>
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

    // The most digits an amount in fen may have where a provider writes it as whole fen.
    static constexpr std::size_t kMaxFenDigits = 12;
    // A whole, positive number of fen as WeChat Pay writes it ("53"); nothing for any other text,
    // zero included: no payment is of nothing.
    static std::optional<long long> wholeFen(const std::string& fen);
};

}  // namespace shop
