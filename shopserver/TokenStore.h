#pragma once
// Server tokens handed out by token.index, each bound to a user after a login or to nobody, and
// the devices each user completed a login on. Both are credentials, so the database keeps only
// their SHA-256 digests: a copied database file opens no session and names no device.

#include <optional>
#include <string>
#include <string_view>

namespace shop {

class Database;

class TokenStore {
public:
    explicit TokenStore(Database& db) : _db(db) {}

    // A new random token (32 hex digits), bound to the user or to nobody.
    std::string issue(std::optional<long long> userId = std::nullopt, std::string_view deviceId = {});
    bool exists(std::string_view token);
    // Whether the token is bound to the user (or to nobody) and has noted the device already (an
    // empty device id notes nothing): then a launch that says so has nothing to write.
    bool holds(std::string_view token, std::optional<long long> userId, std::string_view deviceId);
    // Binds the token (recording it when new) to the user, or to nobody.
    void bind(std::string_view token, std::optional<long long> userId);
    std::optional<long long> userFor(std::string_view token);

    // A login action calls this when the device completed a login for the user: from then on
    // token.index trusts that device's claim to be the user. An empty device id is not recorded.
    void rememberDevice(long long userId, std::string_view deviceId);
    bool knowsDevice(long long userId, std::string_view deviceId);
    // token.index notes the device a token was asked for from (as its digest); a login with that
    // token then remembers the device for the user.
    void noteDevice(std::string_view token, std::string_view deviceId);
    void rememberDeviceOf(long long userId, std::string_view token);

    // After a new password: every token of the user but `kept` is bound to nobody, and no device
    // is trusted for the user any more.
    void endOtherSessions(long long userId, std::string_view kept);
    // After a logout: the device of the token is no longer trusted for the user.
    void forgetDeviceOf(long long userId, std::string_view token);

    static std::string digestOf(std::string_view secret);  // SHA-256, hex

private:
    Database& _db;
};

}  // namespace shop
