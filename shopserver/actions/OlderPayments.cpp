/*
 * Settles each provider table's unread older rows once, inside a single transaction. settleRows
 * reads a table's rows whose merchant_state marks them unread, oldest first, hands each paid one
 * to the PaymentLedger as a NotifiedPayment, and writes back the state that the ledger's answer
 * maps to; rows in any other state are just marked acknowledged. Payments the ledger keeps are
 * logged.
 */
#include "shopserver/actions/OlderPayments.h"

#include <string>

#include "kit/foundation/Log.h"
#include "shopserver/Database.h"
#include "shopserver/Schema.h"
#include "shopserver/actions/AlipayActions.h"
#include "shopserver/actions/PaymentLedger.h"
#include "shopserver/actions/PaymentOutbox.h"
#include "shopserver/actions/WxpayActions.h"

namespace shop {

namespace {

// The merchant_state an older row takes once read.
const char* stateOf(PaymentLedger::Older older) {
    // Notify leaves the row pending so its notice decides it; every other outcome marks it
    // acknowledged.
    return older == PaymentLedger::Older::Notify ? "pending" : "acknowledged";
}

void settleRows(Database& db, PaymentLedger& ledger, const PaymentOutbox& outbox) {
    const PaymentOutbox::Table& table = outbox.table();
    // Created time, then rowid, sets the order in which the ledger sees the rows.
    const kit::Value rows = db.query("SELECT * FROM " + table.name + " WHERE merchant_state = ? ORDER BY created_at, rowid",
                                     {Schema::kUnreadOlderRow});
    for (const kit::Value& row : rows.items()) {
        const char* state = "acknowledged";
        // Only rows in the table's paid state reach the ledger.
        if (row["state"].stringValue() == table.paidState) {
            NotifiedPayment payment = outbox.describe(row);
            PaymentLedger::Older older = ledger.settleOlder(payment);
            state = stateOf(older);
            if (older == PaymentLedger::Older::Kept) {
                kit::Log::print("shop: payment ", row[table.idColumn].stringValue(), " (", table.name, ") of order \"",
                                payment.tradeNo, "\" kept: no order awaits it, and it is never refunded");
            }
        }
        // Every row read is rewritten, so none stays unread and a later settle finds nothing more.
        db.run("UPDATE " + table.name + " SET merchant_state = ? WHERE " + table.idColumn + " = ?",
               {state, row[table.idColumn]});
    }
}

}  // namespace

// WeChat Pay's rows first: its older stand-in marked orders paid itself, before the ledger.
void OlderPayments::settle(Database& db) {
    db.transaction([&] {
        PaymentLedger ledger(db);
        // WeChat Pay's table goes before Alipay's; both run in the one transaction, so a failure
        // leaves all rows unread.
        for (const PaymentOutbox* outbox : {&wxpayOutbox(), &alipayOutbox()}) settleRows(db, ledger, *outbox);
    });
}

}  // namespace shop
