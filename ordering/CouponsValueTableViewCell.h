#pragma once
// CouponsValueTableViewCell: the checkout's coupon row: "优惠券" and the current coupon's condition.

#include <memory>

#include "kit/ui/Label.h"
#include "kit/ui/TableViewCell.h"

namespace kelvora {

class CouponsValueTableViewCell : public kit::TableViewCell {
public:
    static constexpr const char* reuseID = "CouponsValueTableViewCell";
    using kit::TableViewCell::TableViewCell;
    void didCreate() override;
    std::string typeName() const override { return "CouponsValueTableViewCell"; }
    const std::shared_ptr<kit::Label>& valueLB() const { return _valueLB; }

private:
    std::shared_ptr<kit::Label> _valueLB;
};

}  // namespace kelvora
