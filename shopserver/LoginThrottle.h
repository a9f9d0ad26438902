#pragma once
// Password logins per mobile number: the first wrong passwords are answered at once, the next ones
// only after a growing pause, and past that the number is refused for a quarter of an hour. An
// attempt is counted before its password is checked, in the same transaction that lets it through,
// so guesses sent together are counted one by one; a right password clears the count.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace shop {

class Database;

class LoginThrottle {
public:
    static constexpr int kFreeTries = 3;    // answered at once
    static constexpr int kSlowedTries = 6;  // then one try every 2, 4, 8 seconds; after these, the pause
    static constexpr double kPauseSeconds = 900;

    // The connection is asked for at each use: the calling thread's own.
    explicit LoginThrottle(std::function<Database&()> connection);

    // Counts an attempt for the number and lets it through (nothing), or answers the refusal to
    // show when the number must wait.
    std::optional<std::string> admit(std::string_view mobile);
    // The password was right: the number starts afresh.
    void succeeded(std::string_view mobile);
    // Seconds since 1970; tests give a clock of their own.
    void setClock(std::function<double()> now) { _now = std::move(now); }

private:
    static double waitAfter(long long failures);
    static std::string refusal(long long failures, double secondsLeft);

    std::function<Database&()> _db;
    std::function<double()> _now;
};

}  // namespace shop
