#pragma once
// OrderTableViewCell: the footer row of an order in the order list: the number of goods and the
// amount, right-aligned, and the order buttons the order offers (OrderButtons).

#include <memory>

#include "kit/ui/Label.h"
#include "kit/ui/TableViewCell.h"
#include "ordering/OrderButtons.h"
#include "ordering/OrderModel.h"
#include "ordering/OrderTableViewCellDelegate.h"

namespace kelvora {

class OrderTableViewCell : public kit::TableViewCell {
public:
    static constexpr const char* reuseID = "OrderTableViewCell";
    static double cellHeight();

    using kit::TableViewCell::TableViewCell;
    void didCreate() override;
    std::string typeName() const override { return "OrderTableViewCell"; }

    void setModel(std::shared_ptr<OrderModel> model);
    const std::shared_ptr<OrderModel>& model() const { return _model; }
    void setDelegate(const std::shared_ptr<OrderTableViewCellDelegate>& delegate) { _delegate = delegate; }

    const std::shared_ptr<kit::Label>& orderInfo() const { return _orderInfo; }
    const std::shared_ptr<OrderButtons>& buttons() const { return _buttons; }

private:
    std::shared_ptr<OrderModel> _model;
    std::weak_ptr<OrderTableViewCellDelegate> _delegate;
    std::shared_ptr<kit::Label> _orderInfo;
    std::shared_ptr<OrderButtons> _buttons;
    double _space = 0;
};

}  // namespace kelvora
