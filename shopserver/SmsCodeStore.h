#pragma once
// SMS codes for registration, recovery, binding and password change: six random digits, valid
// ten minutes, ended by five wrong tries or by their use, and at most one sent a minute to a
// number. The database keeps only a digest of each code, keyed with a secret of the server's
// (HMAC-SHA-256); the text goes out through the outbox file, which stands in for an SMS gateway (one "mobile purpose code" line per message).

#include <functional>
#include <string>
#include <string_view>

namespace shop {

class Database;

class SmsCodeStore {
public:
    static constexpr double kLifetimeSeconds = 600;
    static constexpr double kResendSeconds = 60;
    static constexpr int kMaxWrongTries = 5;

    enum class Check { Accepted, Wrong, Expired };

    // The connection is asked for at each use: the calling thread's own.
    SmsCodeStore(std::function<Database&()> connection, std::string outboxPath, std::string digestKey);

    // Sends a new code (replacing the number's code for that purpose); false when one went to
    // the number less than a minute ago.
    bool send(std::string_view mobile, std::string_view purpose);
    // Accepted ends the code; a wrong code counts a try; a missing, used or old code is Expired.
    Check check(std::string_view mobile, std::string_view purpose, std::string_view code);

    const std::string& outboxPath() const { return _outboxPath; }
    // The last code the outbox holds for the number ("" when none): what a phone would show.
    static std::string lastCodeIn(const std::string& outboxPath, std::string_view mobile);
    // Seconds since 1970; tests give a clock of their own.
    void setClock(std::function<double()> now) { _now = std::move(now); }

private:
    static std::string newCode();
    Check checkWithin(std::string_view mobile, std::string_view purpose, std::string_view code);
    std::string digestOf(std::string_view mobile, std::string_view code) const;
    void deliver(std::string_view mobile, std::string_view purpose, const std::string& code);

    std::function<Database&()> _db;
    std::string _outboxPath;
    std::string _digestKey;
    std::function<double()> _now;
};

}  // namespace shop
