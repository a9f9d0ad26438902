#pragma once
// How many of one goods variant a shopper may have: no more than its stock, no more than the
// family's purchase limit (when it has one), and never more than kMax, so that a quantity can be
// added to and multiplied by a price without overflow.

#include <optional>
#include <string>

#include "kit/foundation/Value.h"

namespace shop {

class QuantityRule {
public:
    static constexpr long long kMax = 99999;

    // The message to refuse a total quantity of the variant with, or nothing when it is allowed.
    static std::optional<std::string> refusal(const kit::Value& family, const kit::Value& variant, long long total);
    // The same against the stock left (the seed's stock less what orders took).
    static std::optional<std::string> refusal(const kit::Value& family, const kit::Value& variant, long long total,
                                              long long stockLeft);
};

}  // namespace shop
