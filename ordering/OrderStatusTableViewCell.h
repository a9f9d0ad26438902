#pragma once
// OrderStatusTableViewCell: three lines of text one under the other (the order's status, number
// and time; the parcel's state, carrier and tracking number). The screens set the texts.

#include <memory>

#include "kit/ui/Label.h"
#include "kit/ui/TableViewCell.h"

namespace kelvora {

class OrderStatusTableViewCell : public kit::TableViewCell {
public:
    static constexpr const char* reuseID = "OrderStatusTableViewCell";
    static double cellHeight();

    using kit::TableViewCell::TableViewCell;
    void didCreate() override;
    std::string typeName() const override { return "OrderStatusTableViewCell"; }

    const std::shared_ptr<kit::Label>& orderStatusLB() const { return _orderStatusLB; }
    const std::shared_ptr<kit::Label>& orderNoLB() const { return _orderNoLB; }
    const std::shared_ptr<kit::Label>& orderTimeLB() const { return _orderTimeLB; }
    void setTexts(const std::string& status, const std::string& number, const std::string& time);

private:
    static double lineHeight();
    std::shared_ptr<kit::Label> _orderStatusLB, _orderNoLB, _orderTimeLB;
};

}  // namespace kelvora
