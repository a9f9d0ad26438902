#pragma once
// PaymentOutbox: the payments a provider's stand-in made whose notice the shop has not
// acknowledged yet, kept in the provider's own table (merchant_state 'pending') so that a crash
// or a restart loses none: like a real provider, the stand-in keeps notifying until the shop
// answers. A delivery ends 'acknowledged' when the shop takes the notice or its ledger already
// holds the payment; 'refunded' (the trade closed) when the shop refuses it and its order can never
// take it (cancelled, paid another way, gone, its amount changed); otherwise it stays pending and
// is tried again after a growing pause (NoticeSchedule).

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

class PaymentOutbox {
public:
    struct Table {
        std::string name;           // "alipay_trades"
        std::string idColumn;       // "trade_no"
        std::string paidState;      // the provider's state of a payment made: "TRADE_SUCCESS"
        std::string refundedState;  // its state once refunded: "TRADE_CLOSED"
    };
    // Posts the payment's notice (a row of the table) to the shop; true when the shop acknowledged it.
    using Notify = std::function<bool(ShopServer&, const kit::Value& payment)>;
    // The payment as the shop's ledger names it.
    using Describe = std::function<NotifiedPayment(const kit::Value& payment)>;

    PaymentOutbox(Table table, Notify notify, Describe describe);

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
    MerchantState settle(Database& db, const kit::Value& payment, bool acknowledged, const NoticeSchedule& schedule) const;
    MerchantState stateOf(Database& db, const std::string& id) const;

    Table _table;
    Notify _notify;
    Describe _describe;
};

}  // namespace shop
