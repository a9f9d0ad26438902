// The tracking of one order (order.orderDelive) and the shipping messages (message.getOrderShip).

#include <limits>

#include "kit/foundation/Date.h"
#include "shopserver/Database.h"
#include "shopserver/Registry.h"
#include "shopserver/Request.h"
#include "shopserver/actions/Logistics.h"
#include "shopserver/actions/OrderState.h"
#include "shopserver/actions/UserOrders.h"

namespace shop {

namespace {

// Order ids are read only up to the largest int.
constexpr long long kMaxId = std::numeric_limits<int>::max();

// Arrival is detected by the sign-for word in the latest step's text, which the last journey step
// contains.
bool hasArrived(const kit::Value& latest) { return latest["context"].stringValue().find("签收") != std::string::npos; }

// Paid gives waiting for shipment; shipped or received gives signed or in transit by the latest
// step; unpaid gives awaiting payment; any other state reads as cancelled.
std::string parcelState(int orderState, const kit::Value& latest) {
    if (orderState == kOrderPaid) return "待发货";
    if (orderState == kOrderShipped || orderState == kOrderReceived) return hasArrived(latest) ? "已签收" : "运输中";
    return orderState == kOrderUnpaid ? "待付款" : "已取消";
}

Reply orderDelive(Request& q) {
    // An oid that is missing or outside 1..kMaxId reads as 0.
    long long orderId = q.integer("oid", 1, kMaxId, 0);
    kit::Value order = UserOrders(q).row(orderId);
    if (order.isNil()) return Reply::failure(400, "订单不存在");
    Logistics logistics(q.db());
    kit::Value steps = logistics.steps(orderId);
    int state = static_cast<int>(order["state"].integerValue());
    // A paid order with no steps yet gets one step built here, timed at the order's creation; it
    // is only answered, never stored.
    if (steps.count() == 0 && state == kOrderPaid) {
        steps.append(kit::Value::dictionary({{"context", "您的订单已付款，等待商家发货"},
                                             {"time", kit::Date::format(order["created_at"].doubleValue(),
                                                                        "yyyy-MM-dd HH:mm:ss")}}));
    }
    // Before shipment this is nil, so e_name and ship_code are read from a nil record.
    kit::Value shipping = logistics.shipping(orderId);
    return Reply::success().list(kit::Value::dictionary({
        {"orderstate", parcelState(state, logistics.latestStep(orderId))},
        {"e_name", shipping["carrier"].stringValue()},
        {"ship_code", shipping["ship_code"].stringValue()},
        {"content", kit::Value::dictionary({{"data", steps}})},
    }));
}

// One message per shipped order of the user, the latest shipment first.
Reply orderShipMessages(Request& q) {
    UserOrders orders(q);
    Logistics logistics(q.db());
    kit::Value messages = kit::Value::array();
    // Only orders with a shipping row are listed, the latest shipment first and the higher order
    // id first on equal times.
    const kit::Value rows = q.db().query(
        "SELECT s.order_id, s.shipped_at FROM order_shipping s JOIN orders o ON o.id = s.order_id "
        "WHERE o.user_id = ? ORDER BY s.shipped_at DESC, s.order_id DESC",
        {*q.userId()});
    for (const kit::Value& row : rows.items()) {
        long long orderId = row["order_id"].integerValue();
        kit::Value goods = orders.goodsLines(orderId);
        kit::Value latest = logistics.latestStep(orderId);
        messages.append(kit::Value::dictionary({
            {"order_id", std::to_string(orderId)},
            {"send_time", kit::Date::format(row["shipped_at"].doubleValue(), "yyyy-MM-dd HH:mm")},
            {"order_state", hasArrived(latest) ? "已签收" : "已发货"},
            {"order_image", goods.count() > 0 ? goods[0]["goods_image"].stringValue() : ""},
            {"order_content", latest["context"].stringValue()},
            {"order_num", std::to_string(UserOrders::goodsCount(goods))},
        }));
    }
    return Reply::success().list(kit::Value::dictionary({{"msglist", messages}}));
}

}  // namespace

void registerLogisticsActions(Registry& registry) {
    registry.addAction("order.orderDelive", orderDelive, Access::UserOnly);
    registry.addAction("message.getOrderShip", orderShipMessages, Access::UserOnly);
}

}  // namespace shop
