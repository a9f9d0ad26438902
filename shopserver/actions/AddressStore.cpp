/*
 * Reads and writes a user's rows in addresses. Every statement filters on user_id as well as the
 * row's id, so an address id belonging to another user matches nothing. Identity-card numbers go
 * through seal() on write and unseal() on read inside SQL. add makes a user's first address the
 * default, and makeDefault rewrites the flag on every row of that user.
 */
#include "shopserver/actions/AddressStore.h"

#include "shopserver/Database.h"

namespace shop {

namespace {

// The trailing space lets each caller append its WHERE clause directly.
constexpr const char* kSelect =
    "SELECT id AS address_id, true_name, mobile AS mob_phone, unseal(id_card) AS idcard, province, city, area, "
    "area_info, address, is_default FROM addresses ";

}  // namespace

kit::Value AddressStore::list(long long userId) const {
    return _db.query(std::string(kSelect) + "WHERE user_id = ? ORDER BY is_default DESC, id", {userId});
}

kit::Value AddressStore::find(long long userId, long long addressId) const {
    return _db.queryOne(std::string(kSelect) + "WHERE user_id = ? AND id = ?", {userId, addressId});
}

kit::Value AddressStore::defaultOf(long long userId) const {
    return _db.queryOne(std::string(kSelect) + "WHERE user_id = ? ORDER BY is_default DESC, id LIMIT 1", {userId});
}

long long AddressStore::add(long long userId, const AddressFields& f) {
    long long id = 0;
    _db.transaction([&] {
        // A user with no address yet gets this one as the default (is_default 1).
        bool first = _db.queryOne("SELECT 1 FROM addresses WHERE user_id = ?", {userId}).isNil();
        _db.run("INSERT INTO addresses (user_id, true_name, mobile, id_card, province, city, area, area_info, "
                "address, is_default) VALUES (?, ?, ?, seal(?), ?, ?, ?, ?, ?, ?)",
                {userId, f.name, f.mobile, f.idCard, f.province, f.city, f.area, f.province + f.city + f.area,
                 f.detail, first ? 1 : 0});
        id = _db.lastInsertId();
    });
    return id;
}

bool AddressStore::edit(long long userId, long long addressId, const AddressFields& f) {
    return _db.run("UPDATE addresses SET true_name = ?, mobile = ?, id_card = seal(?), province = ?, city = ?, area = ?, "
                   "area_info = ?, address = ? WHERE user_id = ? AND id = ?",
                   {f.name, f.mobile, f.idCard, f.province, f.city, f.area, f.province + f.city + f.area, f.detail,
                    userId, addressId}) > 0;
}

bool AddressStore::makeDefault(long long userId, long long addressId) {
    // Ownership is checked first, so an address id that is not the user's returns false and
    // changes no row.
    if (find(userId, addressId).isNil()) return false;
    _db.transaction([&] {
        // (id = ?) gives 1 for the chosen row and 0 for each of the user's other rows, which
        // leaves exactly one default.
        _db.run("UPDATE addresses SET is_default = (id = ?) WHERE user_id = ?", {addressId, userId});
    });
    return true;
}

bool AddressStore::remove(long long userId, long long addressId) {
    return _db.run("DELETE FROM addresses WHERE user_id = ? AND id = ?", {userId, addressId}) > 0;
}

void AddressStore::sealClearIdentityCards(Database& db) {
    db.transaction([&] {
        for (const char* table : {"addresses", "order_addresses"}) {
            // Empty values and those already starting with sealed1: are skipped, so running this
            // again changes nothing more.
            db.run(std::string("UPDATE ") + table +
                   " SET id_card = seal(id_card) WHERE id_card != '' AND id_card NOT LIKE 'sealed1:%'");
        }
    });
}

}  // namespace shop
