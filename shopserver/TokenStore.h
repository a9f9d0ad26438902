#pragma once
// Server tokens handed out by token.index, each bound to a user after a login or to nobody.

#include <optional>
#include <string>
#include <string_view>

namespace shop {

class Database;

class TokenStore {
public:
    explicit TokenStore(Database& db) : _db(db) {}

    std::string issue();  // a new random token (32 hex digits), bound to nobody
    bool exists(std::string_view token);
    // Binds the token (recording it when new) to the user, or to nobody.
    void bind(std::string_view token, std::optional<long long> userId);
    std::optional<long long> userFor(std::string_view token);
    // The device a known token was last asked for by token.index ("" when none).
    void noteDevice(std::string_view token, std::string_view deviceId);
    std::string deviceFor(std::string_view token);

private:
    Database& _db;
};

}  // namespace shop
