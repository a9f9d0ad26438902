/*
 * Keeps shop users in the users table: creation with a hashed password, password checks and
 * single-column updates. checkPassword returns the stored hash it matched, and stillHas later
 * compares that hash with the row, so a password changed in between is noticed. Mobile numbers are
 * unique through the table's key, while a social account's user has a NULL number and an empty
 * hash.
 */
#include "shopserver/UserStore.h"

#include "shopserver/Database.h"
#include "shopserver/PasswordHash.h"
#include "shopserver/TokenStore.h"

namespace shop {

std::optional<long long> UserStore::create(const NewUser& user) {
    // An empty number is refused before any insert.
    if (user.mobile.empty()) return std::nullopt;
    // One statement, so that two registrations of one number at once cannot both pass a check.
    int added = _db.run("INSERT INTO users (mobile, password_hash, name, avatar, sex, birthday) "
                        "VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (mobile) DO NOTHING",
                        {user.mobile, PasswordHash::make(user.password), user.name, user.avatar, user.sex,
                         user.birthday});
    // Zero rows means ON CONFLICT skipped the insert because the number is already taken.
    if (added == 0) return std::nullopt;
    return _db.lastInsertId();
}

std::optional<long long> UserStore::authenticate(std::string_view mobile, std::string_view password) {
    std::optional<CheckedPassword> checked = checkPassword(mobile, password);
    if (!checked) return std::nullopt;
    return checked->userId;
}

std::optional<CheckedPassword> UserStore::checkPassword(std::string_view mobile, std::string_view password) {
    kit::Value row = _db.queryOne("SELECT id, password_hash FROM users WHERE mobile = ?", {mobile});
    // A missing user and a wrong password both give nothing, so callers cannot tell the two apart.
    if (!row || !PasswordHash::verify(password, row["password_hash"].text())) return std::nullopt;
    return CheckedPassword{row["id"].integerValue(), row["password_hash"].text()};
}

// Once a check passes, a later password change stores a new salted hash, so this query finds no
// row and returns false; a deleted user gives false too.
bool UserStore::stillHas(const CheckedPassword& checked) {
    return static_cast<bool>(
        _db.queryOne("SELECT 1 FROM users WHERE id = ? AND password_hash = ?", {checked.userId, checked.hash}));
}

bool UserStore::exists(long long userId) {
    return static_cast<bool>(_db.queryOne("SELECT 1 FROM users WHERE id = ?", {userId}));
}

kit::Value UserStore::find(long long userId) {
    return _db.queryOne("SELECT id, mobile, name, avatar, sex, birthday, created_at FROM users "
                        "WHERE id = ?",
                        {userId});
}

bool UserStore::setPassword(long long userId, std::string_view password) {
    return setPasswordHash(userId, PasswordHash::make(password));
}

bool UserStore::setPasswordHash(long long userId, std::string_view hash) {
    // False when no row has the id.
    return _db.run("UPDATE users SET password_hash = ? WHERE id = ?", {hash, userId}) > 0;
}

long long UserStore::createWithoutMobile(std::string_view name, std::string_view avatar) {
    // The NULL number lets any count of such users coexist under the unique key, and no lookup by
    // number ever finds them.
    _db.run("INSERT INTO users (mobile, password_hash, name, avatar) VALUES (NULL, '', ?, ?)", {name, avatar});
    return _db.lastInsertId();
}

std::optional<long long> UserStore::idForMobile(std::string_view mobile) {
    // An empty number is never looked up.
    if (mobile.empty()) return std::nullopt;
    kit::Value row = _db.queryOne("SELECT id FROM users WHERE mobile = ?", {mobile});
    if (!row) return std::nullopt;
    return row["id"].integerValue();
}

bool UserStore::setMobile(long long userId, std::string_view mobile) {
    std::optional<long long> holder = idForMobile(mobile);
    // A user re-binding their own number passes this check, and the update then succeeds.
    if (mobile.empty() || (holder && *holder != userId)) return false;
    // The number's key refuses it when another user took it since the look above.
    return _db.run("UPDATE OR IGNORE users SET mobile = ? WHERE id = ?", {mobile, userId}) > 0;
}

// Each field has its own fixed statement, so a column name never comes from the value; an enum
// value with no case runs nothing.
void UserStore::setProfileField(long long userId, ProfileField field, std::string_view value) {
    switch (field) {
        case ProfileField::Name: _db.run("UPDATE users SET name = ? WHERE id = ?", {value, userId}); break;
        case ProfileField::Sex: _db.run("UPDATE users SET sex = ? WHERE id = ?", {value, userId}); break;
        case ProfileField::Birthday: _db.run("UPDATE users SET birthday = ? WHERE id = ?", {value, userId}); break;
        case ProfileField::Avatar: _db.run("UPDATE users SET avatar = ? WHERE id = ?", {value, userId}); break;
    }
}

}  // namespace shop
