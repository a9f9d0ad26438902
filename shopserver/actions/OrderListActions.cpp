// The order list (order.getOrderList) and the order detail (order.orderDtail). Both carry the
// shopper's changes to an order as `action` ("receive", "cancel", "del") with `oid`; a change the
// order's state does not offer, or an order of someone else, is refused with its message and
// nothing changes.

#include <limits>

#include "shopserver/Registry.h"
#include "shopserver/Request.h"
#include "shopserver/actions/PayMethods.h"
#include "shopserver/actions/UserOrders.h"

namespace shop {

namespace {

constexpr long long kMaxId = std::numeric_limits<int>::max();
constexpr long long kAllOrders = 5;

std::optional<std::string> applyChange(Request& q, UserOrders& orders) {
    if (!q.has("action")) return std::nullopt;
    return orders.change(q.integer("oid", 1, kMaxId, 0), q.text("action"));
}

Reply orderList(Request& q) {
    long long type = q.integer("type", 0, kAllOrders, kAllOrders);
    UserOrders orders(q);
    if (auto refusal = applyChange(q, orders)) return Reply::failure(400, *refusal);
    return Reply::success().list(orders.list(type == 0 ? kAllOrders : type)).set("paylist", PayMethods::list());
}

Reply orderDetail(Request& q) {
    UserOrders orders(q);
    if (auto refusal = applyChange(q, orders)) return Reply::failure(400, *refusal);
    if (q.text("action") == "del") return Reply::success();
    kit::Value detail = orders.detail(q.integer("oid", 1, kMaxId, 0));
    if (detail.isNil()) return Reply::failure(400, "订单不存在");
    return Reply::success().list(detail);
}

}  // namespace

void registerOrderListActions(Registry& registry) {
    registry.addAction("order.getOrderList", orderList, Access::UserOnly);
    registry.addAction("order.orderDtail", orderDetail, Access::UserOnly);
}

}  // namespace shop
