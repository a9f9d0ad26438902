#pragma once
// PaymentLedger: the payments the providers have notified and the shop has taken. A notified
// payment marks its order paid only when the order exists, awaits payment and costs exactly the
// amount paid; each provider transaction is taken once, and the same notification again (a
// provider repeats it until it is acknowledged) is acknowledged without changing anything.
// A payment names its order as the versions of the shop that took it did: by the id's digits,
// leading zeros and all ("06" is order 6). The providers take new payments only in the id's one
// spelling, but payments that older versions took in another are still held and still notified.

#include <string>

namespace shop {

class Database;

struct NotifiedPayment {
    std::string provider;       // "alipay", "wxpay"
    std::string tradeNo;        // the shop's order id, as the order was paid (out_trade_no)
    std::string transactionId;  // the provider's own number of the payment
    long long amountFen = 0;
};

class PaymentLedger {
public:
    enum class Outcome { Taken, AlreadyTaken, Refused };
    struct Result {
        Outcome outcome;
        std::string refusal;  // why, when refused
        bool acknowledged() const { return outcome != Outcome::Refused; }
    };

    explicit PaymentLedger(Database& db) : _db(db) {}

    Result take(const NotifiedPayment& payment);
    // Whether the ledger holds the payment already.
    bool holds(const NotifiedPayment& payment);
    // Whether the payment's order can never take it: cancelled or gone, of another amount, or paid
    // by another payment the ledger holds. An order paid with no payment held for it (an older
    // version marked it paid itself) may have been paid by this one: that is no reason.
    bool neverTakes(const NotifiedPayment& payment);
    // What becomes of a paid payment that an older version left with no record of its notice:
    enum class Older {
        Held,      // the ledger holds it already
        Recorded,  // its order, which that version marked paid itself, held no payment: now this one
        Notify,    // its notice decides: its order awaits it (taken), or can never take it, being
                   // cancelled or paid by another payment the ledger holds (refunded)
        Kept,      // its order is gone (received and deleted) or awaits another amount: kept as
                   // it is, never refunded on a guess
    };
    Older settleOlder(const NotifiedPayment& payment);

private:
    Result check(const NotifiedPayment& payment, long long orderId);

    Database& _db;
};

}  // namespace shop
