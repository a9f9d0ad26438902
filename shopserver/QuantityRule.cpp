/*
 * Checks a total quantity against the fixed range, the stock left and the family's limit, in that
 * order, returning the first refusal that applies.
 */
#include "shopserver/QuantityRule.h"

namespace shop {

std::optional<std::string> QuantityRule::refusal(const kit::Value& family, const kit::Value& variant,
                                                 long long total) {
    // Stock left is taken as the variant's goods_storage.
    return refusal(family, variant, total, variant["goods_storage"].integerValue());
}

std::optional<std::string> QuantityRule::refusal(const kit::Value& family, const kit::Value&, long long total,
                                                 long long stockLeft) {
    if (total < 1 || total > kMax) return "购买数量有误";
    if (total > stockLeft) return "库存不足";
    long long limit = family["goods_limit"].integerValue();
    if (limit > 0 && total > limit) return "超过限购数量";
    return std::nullopt;
}

}  // namespace shop
