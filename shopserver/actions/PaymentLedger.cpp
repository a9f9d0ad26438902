#include "shopserver/actions/PaymentLedger.h"

#include "shopserver/Database.h"
#include "shopserver/actions/Money.h"
#include "shopserver/actions/OrderState.h"

namespace shop {

namespace {

constexpr std::size_t kMaxIdDigits = 18;

long long orderIdOf(const std::string& tradeNo) {
    if (tradeNo.empty() || tradeNo.size() > kMaxIdDigits || tradeNo.find_first_not_of("0123456789") != std::string::npos) {
        return 0;
    }
    return std::stoll(tradeNo);
}

PaymentLedger::Result refused(std::string why) { return {PaymentLedger::Outcome::Refused, std::move(why)}; }

}  // namespace

PaymentLedger::Result PaymentLedger::take(const NotifiedPayment& payment) {
    long long orderId = orderIdOf(payment.tradeNo);
    if (orderId <= 0 || payment.transactionId.empty()) return refused("订单不存在");
    if (payment.amountFen <= 0) return refused("支付金额有误");
    Result result = refused("");
    _db.transaction([&] {
        result = check(payment, orderId);
        if (result.outcome != Outcome::Taken) return;
        _db.run("UPDATE orders SET state = ? WHERE id = ? AND state = ?", {kOrderPaid, orderId, kOrderUnpaid});
        _db.run("INSERT INTO order_payments (provider, transaction_id, order_id, amount_fen) VALUES (?, ?, ?, ?)",
                {payment.provider, payment.transactionId, orderId, payment.amountFen});
    });
    return result;
}

// Runs inside the transaction, so the state read is the state changed.
PaymentLedger::Result PaymentLedger::check(const NotifiedPayment& payment, long long orderId) {
    kit::Value taken = _db.queryOne("SELECT order_id, amount_fen FROM order_payments WHERE provider = ? AND "
                                    "transaction_id = ?",
                                    {payment.provider, payment.transactionId});
    if (!taken.isNil()) {
        bool same = taken["order_id"].integerValue() == orderId && taken["amount_fen"].integerValue() == payment.amountFen;
        return same ? Result{Outcome::AlreadyTaken, ""} : refused("交易号已用于其他订单");
    }
    kit::Value order = _db.queryOne("SELECT state, amount FROM orders WHERE id = ?", {orderId});
    if (order.isNil()) return refused("订单不存在");
    if (order["state"].integerValue() != kOrderUnpaid) return refused("订单不是待付款状态");
    if (Money::exactFenOf(order["amount"].stringValue()) != payment.amountFen) return refused("支付金额与订单金额不符");
    return {Outcome::Taken, ""};
}

}  // namespace shop
