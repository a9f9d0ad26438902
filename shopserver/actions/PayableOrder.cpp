/*
 * Decides whether an order named by out_trade_no can take a payment of a given amount, by reading
 * its state and amount.
 */
#include "shopserver/actions/PayableOrder.h"

#include "shopserver/Database.h"
#include "shopserver/actions/DecimalDigits.h"
#include "shopserver/actions/Money.h"
#include "shopserver/actions/OrderState.h"

namespace shop {

std::optional<long long> PayableOrder::idOf(const std::string& outTradeNo) {
    std::optional<long long> id = DecimalDigits::read(outTradeNo, kMaxIdDigits);
    // One spelling per order: "077" naming order 77 too would make it a payment of its own there.
    if (!id || *id <= 0 || std::to_string(*id) != outTradeNo) return std::nullopt;
    return id;
}

PayableOrder::Fault PayableOrder::check(Database& db, const std::string& outTradeNo, long long amountFen) {
    return check(db, idOf(outTradeNo), amountFen);
}

PayableOrder::Fault PayableOrder::check(Database& db, std::optional<long long> orderId, long long amountFen) {
    // A missing id and a missing row both end as Missing.
    kit::Value order = orderId ? db.queryOne("SELECT state, amount FROM orders WHERE id = ?", {*orderId}) : kit::Value();
    if (order.isNil()) return Fault::Missing;
    long long state = order["state"].integerValue();
    if (state == kOrderCancelled) return Fault::Closed;
    // Paid, Shipped and Received all count as Paid.
    if (state != kOrderUnpaid) return Fault::Paid;
    // The amounts are compared exactly in fen. An amount text that cannot be read gives no value,
    // and so OtherAmount.
    if (Money::exactFenOf(order["amount"].stringValue()) != amountFen) return Fault::OtherAmount;
    return Fault::None;
}

}  // namespace shop
