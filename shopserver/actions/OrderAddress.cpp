/*
 * Copies a delivery address into order_addresses, keyed by order id, and reads it back as an
 * address record. The identity card goes through the database's seal function on the way in, and
 * of never selects it, so the kept card is never read back.
 */
#include "shopserver/actions/OrderAddress.h"

#include "shopserver/Database.h"

namespace shop {

void OrderAddress::keep(long long orderId, const kit::Value& address) {
    _db.run("INSERT OR REPLACE INTO order_addresses (order_id, true_name, mobile, province, city, area, area_info, "
            "address, id_card) VALUES (?, ?, ?, ?, ?, ?, ?, ?, seal(?))",
            {orderId, address["true_name"].stringValue(), address["mob_phone"].stringValue(),
             address["province"].stringValue(), address["city"].stringValue(), address["area"].stringValue(),
             address["area_info"].stringValue(), address["address"].stringValue(),
             address["idcard"].stringValue()});
}

kit::Value OrderAddress::of(long long orderId) const {
    // mobile is renamed to mob_phone so the record reads with the same keys keep took from.
    return _db.queryOne("SELECT true_name, mobile AS mob_phone, province, city, area, area_info, address "
                        "FROM order_addresses WHERE order_id = ?",
                        {orderId});
}

}  // namespace shop
