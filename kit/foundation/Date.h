#pragma once
// Dates as seconds since 1970-01-01 00:00 UTC (double), read and written in the Gregorian
// calendar with the POSIX locale's English names. A time zone is an offset from UTC in seconds;
// nullopt means the system's local zone at that moment.
//
// Patterns: yyyy yy y, MM M, dd d, HH H, hh h, a (AM/PM), mm m, ss s, S... (fraction),
// EEE EEEE (weekday); text in single quotes ('' for a quote) and every other character, UTF-8
// included ("yyyy年MM月dd日"), stand for themselves.

#include <optional>
#include <string>
#include <string_view>

namespace kit {

struct DateComponents {
    int year = 1970;
    int month = 1;   // 1-12
    int day = 1;     // 1-31
    int hour = 0;    // 0-23
    int minute = 0;
    int second = 0;
    double fraction = 0;  // 0 <= fraction < 1
    int weekday = 5;      // 1 = Sunday ... 7 = Saturday (read only)
};

class Date {
public:
    using Zone = std::optional<int>;

    static double now();
    static int localOffset(double time);  // the local zone's offset from UTC at that time

    static DateComponents components(double time, Zone zone = std::nullopt);
    static double fromComponents(const DateComponents& parts, Zone zone = std::nullopt);

    static std::string format(double time, std::string_view pattern, Zone zone = std::nullopt);
    // The whole text must match the pattern and name a real date; fields the pattern lacks
    // default to 1970-01-01 00:00:00.
    static std::optional<double> parse(std::string_view text, std::string_view pattern, Zone zone = std::nullopt);

    static int daysInMonth(int year, int month);
};

}  // namespace kit
