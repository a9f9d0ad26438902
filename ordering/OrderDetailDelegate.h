#pragma once
// What the order detail's button bar tells its screen: an order button tapped (and confirmed
// where it asks), with the order it was tapped for.

#include <memory>

namespace kelvora {

class OrderDetailView;
class OrderModel;

class OrderDetailDelegate {
public:
    virtual ~OrderDetailDelegate() = default;
    virtual void orderDetailView(OrderDetailView& bar, unsigned orderType,
                                 const std::shared_ptr<OrderModel>& orderModel) = 0;
};

}  // namespace kelvora
