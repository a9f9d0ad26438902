/*
 * Takes a confirmed payment notification into order_payments and moves its order from Unpaid to
 * Paid. take reads the order id from tradeNo and makes the cheap refusals first. Then, in one
 * transaction, check looks up the transaction and asks PayableOrder whether the order can take the
 * amount, and only a Taken result updates the order and records the payment. holds, neverTakes and
 * settleOlder answer questions about a payment without that transaction.
 */
#include "shopserver/actions/PaymentLedger.h"

#include "shopserver/Database.h"
#include "shopserver/actions/DecimalDigits.h"
#include "shopserver/actions/OrderState.h"
#include "shopserver/actions/PayableOrder.h"

namespace shop {

namespace {

PaymentLedger::Result refused(std::string why) { return {PaymentLedger::Outcome::Refused, std::move(why)}; }

// The order a payment names, read as every version that took payments read it.
std::optional<long long> orderIdOf(const NotifiedPayment& payment) {
    // Unlike PayableOrder::idOf, a leading zero is accepted here, so "077" names order 77.
    std::optional<long long> id = DecimalDigits::read(payment.tradeNo, PayableOrder::kMaxIdDigits);
    return id && *id > 0 ? id : std::nullopt;
}

void record(Database& db, const NotifiedPayment& payment, long long orderId) {
    db.run("INSERT INTO order_payments (provider, transaction_id, order_id, amount_fen) VALUES (?, ?, ?, ?)",
           {payment.provider, payment.transactionId, orderId, payment.amountFen});
}

bool holdsAnyFor(Database& db, long long orderId) {
    return !db.queryOne("SELECT 1 FROM order_payments WHERE order_id = ?", {orderId}).isNil();
}

}  // namespace

PaymentLedger::Result PaymentLedger::take(const NotifiedPayment& payment) {
    std::optional<long long> id = orderIdOf(payment);
    if (!id || payment.transactionId.empty()) return refused("订单不存在");
    long long orderId = *id;
    if (payment.amountFen <= 0) return refused("支付金额有误");
    // A placeholder that check always overwrites inside the transaction.
    Result result = refused("");
    _db.transaction([&] {
        result = check(payment, orderId);
        // AlreadyTaken and refusals leave both tables unchanged.
        if (result.outcome != Outcome::Taken) return;
        // The state condition keeps this update from touching an order that is no longer Unpaid.
        _db.run("UPDATE orders SET state = ? WHERE id = ? AND state = ?", {kOrderPaid, orderId, kOrderUnpaid});
        record(_db, payment, orderId);
    });
    return result;
}

bool PaymentLedger::holds(const NotifiedPayment& payment) {
    return !_db.queryOne("SELECT 1 FROM order_payments WHERE provider = ? AND transaction_id = ?",
                         {payment.provider, payment.transactionId})
                .isNil();
}

bool PaymentLedger::neverTakes(const NotifiedPayment& payment) {
    std::optional<long long> orderId = orderIdOf(payment);
    switch (PayableOrder::check(_db, orderId, payment.amountFen)) {
        case PayableOrder::Fault::None: return false;
        // Paid implies the order row was found, so orderId holds a value. The payment can never be
        // taken only if the order already has a recorded payment.
        case PayableOrder::Fault::Paid: return holdsAnyFor(_db, *orderId);
        case PayableOrder::Fault::Missing:
        case PayableOrder::Fault::Closed:
        case PayableOrder::Fault::OtherAmount: break;
    }
    return true;
}

PaymentLedger::Older PaymentLedger::settleOlder(const NotifiedPayment& payment) {
    // A payment already recorded for this provider and transaction is Held before the order is
    // read.
    if (holds(payment)) return Older::Held;
    std::optional<long long> orderId = orderIdOf(payment);
    switch (PayableOrder::check(_db, orderId, payment.amountFen)) {
        case PayableOrder::Fault::None:
        case PayableOrder::Fault::Closed: return Older::Notify;
        case PayableOrder::Fault::Paid:
            if (holdsAnyFor(_db, *orderId)) return Older::Notify;
            // The order is paid but has no payment in the ledger, so this payment is recorded
            // without changing the order's state.
            record(_db, payment, *orderId);
            return Older::Recorded;
        case PayableOrder::Fault::Missing:
        case PayableOrder::Fault::OtherAmount: break;
    }
    // Missing and OtherAmount end here as Kept.
    return Older::Kept;
}

// Runs inside the transaction, so the state read is the state changed.
PaymentLedger::Result PaymentLedger::check(const NotifiedPayment& payment, long long orderId) {
    // The provider and transaction id identify a payment. A repeat for the same order and amount
    // is AlreadyTaken, and any other use of that transaction id is refused.
    kit::Value taken = _db.queryOne("SELECT order_id, amount_fen FROM order_payments WHERE provider = ? AND "
                                    "transaction_id = ?",
                                    {payment.provider, payment.transactionId});
    if (!taken.isNil()) {
        bool same = taken["order_id"].integerValue() == orderId && taken["amount_fen"].integerValue() == payment.amountFen;
        return same ? Result{Outcome::AlreadyTaken, ""} : refused("交易号已用于其他订单");
    }
    // Only an Unpaid order of exactly this amount lets the payment be taken.
    switch (PayableOrder::check(_db, orderId, payment.amountFen)) {
        case PayableOrder::Fault::None: break;
        case PayableOrder::Fault::Missing: return refused("订单不存在");
        case PayableOrder::Fault::Closed:
        case PayableOrder::Fault::Paid: return refused("订单不是待付款状态");
        case PayableOrder::Fault::OtherAmount: return refused("支付金额与订单金额不符");
    }
    return {Outcome::Taken, ""};
}

}  // namespace shop
