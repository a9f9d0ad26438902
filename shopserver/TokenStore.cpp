#include "shopserver/TokenStore.h"

#include <openssl/rand.h>

#include <stdexcept>

#include "kit/foundation/Digest.h"
#include "shopserver/Database.h"

namespace shop {

std::string TokenStore::issue() {
    kit::Bytes random(16);
    if (RAND_bytes(random.data(), static_cast<int>(random.size())) != 1) {
        throw std::runtime_error("no random bytes for a token");
    }
    std::string token = kit::Digest::hex(random);
    _db.run("INSERT INTO tokens (token) VALUES (?)", {token});
    return token;
}

bool TokenStore::exists(std::string_view token) {
    if (token.empty()) return false;
    return static_cast<bool>(_db.queryOne("SELECT 1 FROM tokens WHERE token = ?", {token}));
}

void TokenStore::bind(std::string_view token, std::optional<long long> userId) {
    kit::Value user = userId ? kit::Value(*userId) : kit::Value::null();
    _db.run("INSERT INTO tokens (token, user_id) VALUES (?, ?) "
            "ON CONFLICT (token) DO UPDATE SET user_id = excluded.user_id",
            {token, user});
}

std::optional<long long> TokenStore::userFor(std::string_view token) {
    if (token.empty()) return std::nullopt;
    kit::Value row = _db.queryOne("SELECT user_id FROM tokens WHERE token = ?", {token});
    if (!row || row["user_id"].isAbsent()) return std::nullopt;
    return row["user_id"].integerValue();
}

void TokenStore::noteDevice(std::string_view token, std::string_view deviceId) {
    if (token.empty() || deviceId.empty()) return;
    _db.run("UPDATE tokens SET device_id = ? WHERE token = ?", {deviceId, token});
}

std::string TokenStore::deviceFor(std::string_view token) {
    if (token.empty()) return {};
    return _db.queryOne("SELECT device_id FROM tokens WHERE token = ?", {token})["device_id"].stringValue();
}

}  // namespace shop
