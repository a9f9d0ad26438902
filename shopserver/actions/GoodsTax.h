#pragma once
// The import tax of goods sold across the border: the goods' rate (a percent text such as "11.9")
// of one unit's own price, rounded half up to the fen. Goods whose tax is not open pay none.

#include "kit/foundation/Value.h"

namespace shop {

class GoodsTax {
public:
    // The tax of one unit of a variant of the family at that price (in fen).
    static long long unitFen(const kit::Value& family, long long priceFen);
    // `ratePercent` of the price, to the fen; a rate is read to a hundredth of a percent.
    static long long ofRate(long long priceFen, const kit::Value& ratePercent);
};

}  // namespace shop
