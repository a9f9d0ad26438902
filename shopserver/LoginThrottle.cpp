/*
 * Throttles password logins per mobile number, using a login_attempts row that keeps the failure
 * count and the time of the last attempt. admit() works in one transaction: it forgets rows older
 * than a day, then works out how long the number must still wait after its last counted attempt.
 * It then either returns the refusal or counts this attempt. succeeded() deletes the row.
 */
#include "shopserver/LoginThrottle.h"

#include <chrono>
#include <cmath>

#include "shopserver/Database.h"

namespace shop {
namespace {

// Counts older than this are forgotten, so the table keeps only numbers tried lately.
constexpr double kForgetSeconds = 24 * 3600;

double wallClock() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

LoginThrottle::LoginThrottle(std::function<Database&()> connection) : _db(std::move(connection)), _now(wallClock) {}

std::optional<std::string> LoginThrottle::admit(std::string_view mobile) {
    double now = _now();
    std::optional<std::string> refused;
    Database& db = _db();
    db.transaction([&] {
        db.run("DELETE FROM login_attempts WHERE last_at < ?", {now - kForgetSeconds});
        kit::Value row = db.queryOne("SELECT failures, last_at FROM login_attempts WHERE mobile = ?", {mobile});
        long long failures = row["failures"].integerValue();
        // The wait is measured from the last counted attempt; a refused attempt is not counted and
        // does not move last_at.
        double left = row ? row["last_at"].doubleValue() + waitAfter(failures) - now : 0;
        if (left > 0) {
            refused = refusal(failures, left);
            return;
        }
        db.run("INSERT INTO login_attempts (mobile, failures, last_at) VALUES (?, 1, ?) "
               "ON CONFLICT (mobile) DO UPDATE SET failures = failures + 1, last_at = excluded.last_at",
               {mobile, now});
    });
    return refused;
}

void LoginThrottle::succeeded(std::string_view mobile) {
    _db().run("DELETE FROM login_attempts WHERE mobile = ?", {mobile});
}

// With 0 to 2 counted attempts there is no wait; attempts 3, 4 and 5 wait 2, 4 and 8 seconds
// (ldexp gives 2 to the power failures − 2), and 6 or more wait 900.
double LoginThrottle::waitAfter(long long failures) {
    if (failures < kFreeTries) return 0;
    if (failures < kSlowedTries) return std::ldexp(1.0, static_cast<int>(failures - kFreeTries + 1));
    return kPauseSeconds;
}

// Below six the refusal counts seconds, rounded up; from six it counts minutes, so 900 seconds
// left reads as 15.
std::string LoginThrottle::refusal(long long failures, double secondsLeft) {
    if (failures < kSlowedTries) {
        return "尝试过于频繁，请" + std::to_string(static_cast<long long>(std::ceil(secondsLeft))) + "秒后再试";
    }
    long long minutes = static_cast<long long>(std::ceil(secondsLeft / 60));
    return "密码错误次数过多，请" + std::to_string(minutes) + "分钟后再试";
}

}  // namespace shop
