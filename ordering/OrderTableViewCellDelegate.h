#pragma once
// What the order list's footer row tells its screen: an order button tapped (and confirmed where
// it asks), with the order it was tapped for.

#include <memory>

namespace kelvora {

class OrderModel;
class OrderTableViewCell;

class OrderTableViewCellDelegate {
public:
    virtual ~OrderTableViewCellDelegate() = default;
    virtual void orderTableViewCell(OrderTableViewCell& cell, unsigned orderType,
                                    const std::shared_ptr<OrderModel>& orderModel) = 0;
};

}  // namespace kelvora
