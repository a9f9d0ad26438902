#pragma once
// GoodsAmountShowCouponCell: the six amounts of an order, names at the left and values at the
// right: goods, promotion, coupon, tax, freight and the total in bold accent.

#include <memory>
#include <vector>

#include "kit/foundation/Value.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableViewCell.h"

namespace kelvora {

class GoodsAmountShowCouponCell : public kit::TableViewCell {
public:
    static constexpr const char* reuseID = "GoodsAmountShowCouponCell";
    static double cellHeight();

    using kit::TableViewCell::TableViewCell;
    void didCreate() override;
    std::string typeName() const override { return "GoodsAmountShowCouponCell"; }

    void configWithGoodsAmountShowCouponCell(const kit::Value& amounts);
    // In order: money, discount, coupons, tariff, freight, total.
    const std::vector<std::shared_ptr<kit::Label>>& nameLabels() const { return _names; }
    const std::vector<std::shared_ptr<kit::Label>>& valueLabels() const { return _values; }

private:
    std::vector<std::shared_ptr<kit::Label>> _names, _values;
};

}  // namespace kelvora
