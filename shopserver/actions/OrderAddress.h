#pragma once
// OrderAddress: the copy of its delivery address an order keeps from its submission (name, mobile,
// region, detail and identity card as the address book had them, the card sealed as the address
// book seals it), so that editing or deleting the address later changes no order. The record has the address record's keys: `true_name`,
// `mob_phone`, `province`, `city`, `area`, `area_info`, `address`.

#include <string>

#include "kit/foundation/Value.h"

namespace shop {

class Database;

class OrderAddress {
public:
    explicit OrderAddress(Database& db) : _db(db) {}

    // Keeps the address record (as AddressStore gives it) for the order.
    void keep(long long orderId, const kit::Value& address);
    // The kept address; nil when the order has none.
    kit::Value of(long long orderId) const;

private:
    Database& _db;
};

}  // namespace shop
