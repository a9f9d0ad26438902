#include "shopserver/actions/GoodsTax.h"

#include "shopserver/actions/Money.h"

namespace shop {

long long GoodsTax::unitFen(const kit::Value& family, long long priceFen) {
    if (family["open_tax"].intValue() != 1) return 0;
    return ofRate(priceFen, family["tax_rate"]);
}

long long GoodsTax::ofRate(long long priceFen, const kit::Value& ratePercent) {
    // Hundredths of a percent read as fen read hundredths of a yuan: 11.9 % is 1190 of 10000.
    long long rate = Money::fenOf(ratePercent);
    if (priceFen <= 0 || rate <= 0) return 0;
    return (priceFen * rate + 5000) / 10000;
}

}  // namespace shop
