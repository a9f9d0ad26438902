/*
 * Makes an order number from an order id and writes it over the placeholder on the row just
 * inserted.
 */
#include "shopserver/actions/OrderNumber.h"

#include <cstdio>

#include "shopserver/Database.h"

namespace shop {

std::string OrderNumber::of(long long id) {
    char number[32];
    // Zero-padded to ten digits: id 77 gives "KV0000000077".
    std::snprintf(number, sizeof number, "KV%010lld", id);
    return number;
}

long long OrderNumber::assignToInserted(Database& db) {
    long long id = db.lastInsertId();
    // Only a row still holding the placeholder is renumbered.
    db.run("UPDATE orders SET order_sn = ? WHERE id = ? AND order_sn = ?", {of(id), id, placeholder});
    return id;
}

}  // namespace shop
