#pragma once
// OlderPayments: the rows that the providers' tables held from before they kept their notices
// (the schema marks them unread when it adds the notice columns). Nothing recorded whether the
// shop took their payments, so the server's start reads each paid one, once, before any notice is
// delivered, as the shop's ledger makes of it (see PaymentLedger::settleOlder): acknowledged when
// the ledger holds it or now records it for the order that version paid itself; notified when its
// notice decides (taken by the order that awaits it, refunded only when its order is cancelled or
// paid by another payment); kept and logged when no order can say (its order gone, or awaiting
// another amount), never refunded. A row of no payment is simply read.

namespace shop {

class Database;

class OlderPayments {
public:
    static void settle(Database& db);
};

}  // namespace shop
