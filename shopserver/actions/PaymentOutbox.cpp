/*
 * Reads and updates a provider's table of payment notices not yet acknowledged. due and nextDue
 * pick rows that are paid, still 'pending' and whose next_notify_at has come. deliver posts one
 * row's notice through the Notify callback and hands the answer to settle. settle weighs that
 * answer against a PaymentLedger in the same database transaction and marks the row acknowledged
 * or refunded, or leaves it pending with tryAgain setting its next time. Each update is guarded by
 * merchant_state still being 'pending'; when another delivery settled the row first, nothing
 * changes and the row's stored state is answered instead.
 */
#include "shopserver/actions/PaymentOutbox.h"

#include "kit/foundation/Date.h"
#include "kit/foundation/Log.h"
#include "shopserver/Database.h"
#include "shopserver/ShopServer.h"

namespace shop {

namespace {

// The one merchant_state text the queries treat as unsettled; text() answers it for Pending too,
// so written and queried values always match.
constexpr const char* kPending = "pending";
// The next delivery of a notice left after its most refusals: none by time, only at a start.
constexpr double kLeftUntilStart = 1e15;

// Any text other than the two settled names reads as Pending.
MerchantState stateNamed(const std::string& text) {
    if (text == "acknowledged") return MerchantState::Acknowledged;
    if (text == "refunded") return MerchantState::Refunded;
    return MerchantState::Pending;
}

}  // namespace

PaymentOutbox::PaymentOutbox(Table table, Notify notify, Describe describe)
    : _table(std::move(table)), _notify(std::move(notify)), _describe(std::move(describe)) {}

const char* PaymentOutbox::text(MerchantState state) {
    switch (state) {
        case MerchantState::Acknowledged: return "acknowledged";
        case MerchantState::Refunded: return "refunded";
        case MerchantState::Pending: break;
    }
    return kPending;
}

// Seconds since 1970: with firstPauseMs 3000, a row paid at time T first falls due at T + 3.0.
double PaymentOutbox::firstDue(const NoticeSchedule& schedule) {
    return kit::Date::now() + schedule.firstPauseMs / 1000.0;
}

std::vector<std::string> PaymentOutbox::due(Database& db, double now) const {
    // The row must still be in the provider's paid state as well as pending, so refunded rows drop
    // out even though the refund also changes merchant_state.
    kit::Value rows = db.query("SELECT " + _table.idColumn + " AS id FROM " + _table.name +
                                   " WHERE state = ? AND merchant_state = ? AND next_notify_at <= ?",
                               {_table.paidState, kPending, now});
    std::vector<std::string> ids;
    for (const kit::Value& row : rows.items()) ids.push_back(row["id"].stringValue());
    return ids;
}

std::optional<double> PaymentOutbox::nextDue(Database& db) const {
    kit::Value next = db.queryOne("SELECT MIN(next_notify_at) AS at FROM " + _table.name +
                                      " WHERE state = ? AND merchant_state = ?",
                                  {_table.paidState, kPending})["at"];
    // MIN over no matching rows gives SQL NULL, which reads as nil here and becomes nullopt.
    return next.isNil() ? std::nullopt : std::optional(next.doubleValue());
}

MerchantState PaymentOutbox::stateOf(Database& db, const std::string& id) const {
    // Reports the stored state when this delivery did not settle the row itself.
    return stateNamed(db.queryOne("SELECT merchant_state FROM " + _table.name + " WHERE " + _table.idColumn + " = ?",
                                  {id})["merchant_state"].stringValue());
}

MerchantState PaymentOutbox::deliver(ShopServer& server, const std::string& id, const NoticeSchedule& schedule) const {
    Database& db = server.database();
    kit::Value payment = db.queryOne("SELECT * FROM " + _table.name + " WHERE " + _table.idColumn +
                                         " = ? AND state = ? AND merchant_state = ?",
                                     {id, _table.paidState, kPending});
    // A row no longer paid and pending is not posted again; its stored state is the answer.
    if (payment.isNil()) return stateOf(db, id);
    // The post runs before settle opens its transaction, and the answer is then weighed against
    // the ledger as read inside that transaction.
    NoticeAnswer answer = _notify(server, payment);
    return settle(db, payment, answer, schedule);
}

// What the shop's answer means for the payment, decided in one transaction with the shop's own
// record of it, so that a refund is never made for a payment the shop took.
MerchantState PaymentOutbox::settle(Database& db, const kit::Value& payment, NoticeAnswer answer,
                                    const NoticeSchedule& schedule) const {
    NotifiedPayment described = _describe(payment);
    std::string id = payment[_table.idColumn].stringValue();
    // Every update below carries this guard. A row settled meanwhile by another delivery is left
    // alone, and changed stays 0.
    std::string where = " WHERE " + _table.idColumn + " = ? AND merchant_state = '" + kPending + "'";
    MerchantState outcome = MerchantState::Pending;
    int changed = 0;
    db.transaction([&] {
        PaymentLedger ledger(db);
        // A payment the ledger holds is acknowledged whatever the answer was, so an Unanswered
        // post whose payment was in fact taken still ends acknowledged.
        if (answer == NoticeAnswer::Taken || ledger.holds(described)) {
            outcome = MerchantState::Acknowledged;
            changed = db.run("UPDATE " + _table.name + " SET merchant_state = 'acknowledged'" + where, {id});
        } else if (ledger.neverTakes(described)) {
            outcome = MerchantState::Refunded;
            changed = db.run("UPDATE " + _table.name + " SET state = ?, merchant_state = 'refunded'" + where,
                             {_table.refundedState, id});
        } else {
            changed = tryAgain(db, payment, answer, schedule);
        }
    });
    // changed is 1 only when the guarded update hit the row. With 0, another delivery settled it
    // first, so its stored state is reported rather than this outcome.
    return changed == 1 ? outcome : stateOf(db, id);
}

// Counts the delivery and sets the next one after its pause; a notice the shop refused the
// schedule's most times is left until the next start, and said so in the log.
int PaymentOutbox::tryAgain(Database& db, const kit::Value& payment, NoticeAnswer answer,
                            const NoticeSchedule& schedule) const {
    std::string id = payment[_table.idColumn].stringValue();
    // This delivery is counted: a row with notify_attempts 2 is written back as 3.
    long long deliveries = payment["notify_attempts"].integerValue() + 1;
    // Only Refused answers can leave a row; Unanswered ones stay on the pause schedule however
    // often. With mostRefusals 5 and notify_attempts 4, a refusal gives deliveries 5, and next
    // becomes kLeftUntilStart.
    bool left = answer == NoticeAnswer::Refused && deliveries >= schedule.mostRefusals;
    double next = left ? kLeftUntilStart : kit::Date::now() + schedule.pauseSecondsAfter(deliveries);
    int changed = db.run("UPDATE " + _table.name + " SET notify_attempts = ?, next_notify_at = ? WHERE " + _table.idColumn +
                             " = ? AND merchant_state = '" + kPending + "'",
                         {deliveries, next, id});
    // Logged only when this update hit the row, so a row settled by another delivery is never
    // reported as left.
    if (left && changed == 1) {
        kit::Log::print("shop: the shop refused the notice of payment ", id, " (", _table.name, ") ", deliveries,
                        " times; left until the next start");
    }
    return changed;
}

}  // namespace shop
