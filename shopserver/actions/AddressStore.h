#pragma once
// A user's delivery addresses. The record is the one the address rows and the form read:
// `address_id`, `true_name`, `mob_phone`, `idcard`, `province`, `city`, `area`, `area_info` (the
// three names run together), `address`, `is_default`. A user's first address is the default.
// The identity-card number is kept sealed (see FieldCipher) and read back as it was written.

#include <string>

#include "kit/foundation/Value.h"

namespace shop {

class Database;

struct AddressFields {
    std::string name, mobile, idCard, province, city, area, detail;
};

class AddressStore {
public:
    explicit AddressStore(Database& db) : _db(db) {}

    kit::Value list(long long userId) const;  // the default first, then oldest first
    kit::Value find(long long userId, long long addressId) const;  // nil when it is not the user's
    kit::Value defaultOf(long long userId) const;
    long long add(long long userId, const AddressFields& fields);
    bool edit(long long userId, long long addressId, const AddressFields& fields);
    bool makeDefault(long long userId, long long addressId);
    bool remove(long long userId, long long addressId);

    // Seals the identity-card numbers a database of an older server keeps in clear.
    static void sealClearIdentityCards(Database& db);

private:
    Database& _db;
};

}  // namespace shop
