/*
 * Keeps session tokens and trusted devices only as SHA-256 hex digests. token_digests holds a
 * token's digest with its bound user and the device it was asked from; device_logins holds the
 * user and device-digest pairs trusted for login. Callers pass plain tokens and device ids, which
 * are hashed at each call. A device reaches device_logins either directly through rememberDevice,
 * or through noteDevice followed by rememberDeviceOf.
 */
#include "shopserver/TokenStore.h"

#include <openssl/rand.h>

#include <stdexcept>

#include "kit/foundation/Digest.h"
#include "shopserver/Database.h"

namespace shop {

std::string TokenStore::issue(std::optional<long long> userId, std::string_view deviceId) {
    kit::Bytes random(16);
    if (RAND_bytes(random.data(), static_cast<int>(random.size())) != 1) {
        throw std::runtime_error("no random bytes for a token");
    }
    // 16 random bytes give 32 hex digits; only the 64-digit digest of this text goes into the
    // table.
    std::string token = kit::Digest::hex(random);
    kit::Value user = userId ? kit::Value(*userId) : kit::Value::null();
    std::string device = deviceId.empty() ? std::string() : digestOf(deviceId);
    // No request could name this token before: no answer given so far depends on its row.
    _db.runUnseen("INSERT INTO token_digests (digest, user_id, device_digest) VALUES (?, ?, ?)",
                  {digestOf(token), user, device});
    return token;
}

bool TokenStore::exists(std::string_view token) {
    if (token.empty()) return false;
    return static_cast<bool>(_db.queryOne("SELECT 1 FROM token_digests WHERE digest = ?", {digestOf(token)}));
}

bool TokenStore::holds(std::string_view token, std::optional<long long> userId, std::string_view deviceId) {
    kit::Value row = _db.queryOne("SELECT user_id, device_digest FROM token_digests WHERE digest = ?", {digestOf(token)});
    if (!row) return false;
    std::optional<long long> bound;
    if (!row["user_id"].isAbsent()) bound = row["user_id"].integerValue();
    // A token bound to nobody matches only a nullopt userId, and an empty deviceId skips the
    // device comparison.
    return bound == userId && (deviceId.empty() || row["device_digest"].stringValue() == digestOf(deviceId));
}

void TokenStore::bind(std::string_view token, std::optional<long long> userId) {
    kit::Value user = userId ? kit::Value(*userId) : kit::Value::null();
    // On conflict only user_id changes, so a device already noted for the token stays.
    _db.run("INSERT INTO token_digests (digest, user_id) VALUES (?, ?) "
            "ON CONFLICT (digest) DO UPDATE SET user_id = excluded.user_id",
            {digestOf(token), user});
}

std::optional<long long> TokenStore::userFor(std::string_view token) {
    if (token.empty()) return std::nullopt;
    kit::Value row = _db.queryOne("SELECT user_id FROM token_digests WHERE digest = ?", {digestOf(token)});
    // A token bound to nobody has a NULL user_id and gives nothing, just like an unknown token.
    if (!row || row["user_id"].isAbsent()) return std::nullopt;
    return row["user_id"].integerValue();
}

void TokenStore::noteDevice(std::string_view token, std::string_view deviceId) {
    if (token.empty() || deviceId.empty()) return;
    _db.run("UPDATE token_digests SET device_digest = ? WHERE digest = ?", {digestOf(deviceId), digestOf(token)});
}

void TokenStore::rememberDeviceOf(long long userId, std::string_view token) {
    if (token.empty()) return;
    // Copies the device noted on the token; a token with no noted device (an empty digest) or an
    // unknown token inserts nothing.
    _db.run("INSERT OR IGNORE INTO device_logins (user_id, device_digest) "
            "SELECT ?, device_digest FROM token_digests WHERE digest = ? AND device_digest != ''",
            {userId, digestOf(token)});
}

void TokenStore::rememberDevice(long long userId, std::string_view deviceId) {
    if (deviceId.empty()) return;
    _db.run("INSERT OR IGNORE INTO device_logins (user_id, device_digest) VALUES (?, ?)",
            {userId, digestOf(deviceId)});
}

bool TokenStore::knowsDevice(long long userId, std::string_view deviceId) {
    if (deviceId.empty()) return false;
    return static_cast<bool>(_db.queryOne("SELECT 1 FROM device_logins WHERE user_id = ? AND device_digest = ?",
                                          {userId, digestOf(deviceId)}));
}

void TokenStore::endOtherSessions(long long userId, std::string_view kept) {
    // The tokens stay recorded but unbound, so exists() still finds them; every trusted device of
    // the user is dropped, the one behind `kept` too.
    _db.run("UPDATE token_digests SET user_id = NULL WHERE user_id = ? AND digest != ?", {userId, digestOf(kept)});
    _db.run("DELETE FROM device_logins WHERE user_id = ?", {userId});
}

void TokenStore::forgetDeviceOf(long long userId, std::string_view token) {
    // For an unknown token the subquery gives NULL, the comparison matches no row, and nothing is
    // deleted.
    _db.run("DELETE FROM device_logins WHERE user_id = ? AND device_digest = "
            "(SELECT device_digest FROM token_digests WHERE digest = ?)",
            {userId, digestOf(token)});
}

std::string TokenStore::digestOf(std::string_view secret) { return kit::Digest::hex(kit::Digest::sha256(secret)); }

}  // namespace shop
