#pragma once
// PaymentOutbox: the payments a provider's stand-in made whose notice the shop has not
// acknowledged yet, kept in the provider's own table (merchant_state 'pending') so that a crash
// or a restart loses none: like a real provider, the stand-in keeps notifying until the shop
// answers. A delivery ends 'acknowledged' when the shop takes the notice or its ledger already
// holds the payment; 'refunded' (the trade closed) when the shop refuses it and its order can never
// take it (cancelled or gone, another amount, or paid by another payment the shop holds); an
// order paid with no payment held for it keeps the payment. Otherwise the payment stays pending
// and is tried again after a growing pause (NoticeSchedule); when the shop keeps refusing it for
// another reason, it is left after the schedule's most refusals, logged, until the next start.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kit/foundation/Value.h"
#include "shopserver/NoticeSchedule.h"
#include "shopserver/actions/PaymentLedger.h"

namespace shop {

class Database;
class ShopServer;

enum class MerchantState { Pending, Acknowledged, Refunded };

// What came of posting a notice to the shop: taken, refused in so many words, or no answer.
enum class NoticeAnswer { Taken, Refused, Unanswered };

class PaymentOutbox {
public:
    struct Table {
        std::string name;           // "alipay_trades"
        std::string idColumn;       // "trade_no"
        std::string paidState;      // the provider's state of a payment made: "TRADE_SUCCESS"
        std::string refundedState;  // its state once refunded: "TRADE_CLOSED"
    };
    // Posts the payment's notice (a row of the table) to the shop.
    using Notify = std::function<NoticeAnswer(ShopServer&, const kit::Value& payment)>;
    // The payment as the shop's ledger names it.
    using Describe = std::function<NotifiedPayment(const kit::Value& payment)>;

    PaymentOutbox(Table table, Notify notify, Describe describe);

    const Table& table() const { return _table; }
    NotifiedPayment describe(const kit::Value& payment) const { return _describe(payment); }

    // Pending payments whose next delivery is due by `now` (seconds since 1970).
    std::vector<std::string> due(Database& db, double now) const;
    // When the next pending payment falls due; nothing when none is pending.
    std::optional<double> nextDue(Database& db) const;
    // Delivers the payment's notice once and records what came of it.
    MerchantState deliver(ShopServer& server, const std::string& id, const NoticeSchedule& schedule) const;
    // When a newly paid row first falls due: after the first pause, its payment's own delivery first.
    static double firstDue(const NoticeSchedule& schedule);
    static const char* text(MerchantState state);

private:
    MerchantState settle(Database& db, const kit::Value& payment, NoticeAnswer answer, const NoticeSchedule& schedule) const;
    int tryAgain(Database& db, const kit::Value& payment, NoticeAnswer answer, const NoticeSchedule& schedule) const;
    MerchantState stateOf(Database& db, const std::string& id) const;

    Table _table;
    Notify _notify;
    Describe _describe;
};

}  // namespace shop
