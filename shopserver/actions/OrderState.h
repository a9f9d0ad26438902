#pragma once
// The states an order moves through, as stored in orders.state. The detail screen shows the
// amount line for the first two and the parcel's latest step for the others.
//
//   Unpaid --pay--> Paid --ship--> Shipped --receive--> Received
//   Unpaid --cancel--> Cancelled;  Cancelled and Received orders may be deleted.

namespace shop {

enum OrderState : int {
    kOrderCancelled = 0,
    kOrderUnpaid = 10,
    kOrderPaid = 20,
    kOrderShipped = 30,
    kOrderReceived = 40,
};

}  // namespace shop
