/*
 * Checks Date, which holds moments as seconds since 1970 UTC. format and parse take patterns such
 * as yyyy-MM-dd HH:mm:ss, with quoted literals, and an offset in seconds. components splits a
 * moment into calendar fields, and fromComponents joins them back. Without an offset, these follow
 * the process's local zone, which TimeZoneScope sets through TZ.
 */
#include "kit/foundation/Date.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/foundation/TemporaryFolder.h"

namespace {

using kit::Date;

// Sets the process's local zone for one test and restores it.
class TimeZoneScope {
public:
    explicit TimeZoneScope(const char* zone) {
        // tzset makes the C library read TZ again; the destructor restores the variable first and
        // then calls tzset once more.
        _variable.emplace("TZ", zone);
        ::tzset();
    }
    ~TimeZoneScope() {
        _variable.reset();
        ::tzset();
    }

private:
    std::optional<testing_support::EnvironmentScope> _variable;
};

// Eight hours east of UTC, in seconds: 28800.
constexpr int kBeijing = 8 * 3600;
// 2015-03-07 09:05:03.25 UTC, a Saturday.
constexpr double kMoment = 1425719103.25;

TEST(DateTest, FormatsPatternsInAGivenZone) {
    const std::pair<std::string, std::string> cases[] = {
        {"yyyy-MM-dd", "2015-03-07"},
        {"yyyy-MM-dd HH:mm:ss", "2015-03-07 17:05:03"},
        {"yyyy年MM月dd日", "2015年03月07日"},
        {"HH:mm", "17:05"},
        {"y/M/d H:m:s", "2015/3/7 17:5:3"},
        {"yy", "15"},
        {"hh:mm a", "05:05 PM"},
        {"ss.SSS", "03.250"},
        {"EEE, EEEE", "Sat, Saturday"},
        {"'at' HH 'o''clock' ''", "at 17 o'clock '"},
        {"yyyyMMdd", "20150307"},
    };
    // 09:05:03 UTC plus eight hours gives 17:05:03 on the same day.
    for (const auto& [pattern, text] : cases) EXPECT_EQ(Date::format(kMoment, pattern, kBeijing), text) << pattern;
    EXPECT_EQ(Date::format(kMoment, "yyyy-MM-dd HH:mm", 0), "2015-03-07 09:05");
    // Ten hours west turns 09:05 into 23:05 of the day before.
    EXPECT_EQ(Date::format(kMoment, "yyyy-MM-dd HH:mm", -10 * 3600), "2015-03-06 23:05");
}

TEST(DateTest, CalendarEdges) {
    EXPECT_EQ(Date::format(0, "yyyy-MM-dd HH:mm:ss EEE", 0), "1970-01-01 00:00:00 Thu");
    EXPECT_EQ(Date::format(-1, "yyyy-MM-dd HH:mm:ss", 0), "1969-12-31 23:59:59");
    EXPECT_EQ(Date::format(951782400, "yyyy-MM-dd", 0), "2000-02-29");  // a leap day of a 400th year
    EXPECT_EQ(Date::format(4107542400, "yyyy-MM-dd", 0), "2100-03-01");  // 2100 has no 29 February
    // NaN formats as the epoch's year rather than failing.
    EXPECT_EQ(Date::format(NAN, "yyyy", 0), "1970");
}

TEST(DateTest, ParsesWhatItFormats) {
    for (const char* pattern : {"yyyy-MM-dd HH:mm:ss", "yyyy年MM月dd日 HH:mm:ss", "yyyyMMddHHmmss", "d/M/yyyy h:m:s a"}) {
        std::string text = Date::format(kMoment, pattern, kBeijing);
        auto parsed = Date::parse(text, pattern, kBeijing);
        ASSERT_TRUE(parsed) << pattern << " " << text;
        // None of these patterns has fractions, so the quarter second is lost and the floor is
        // compared.
        EXPECT_EQ(*parsed, std::floor(kMoment)) << pattern;
    }
    EXPECT_EQ(Date::parse("2015-03-07", "yyyy-MM-dd", 0), 1425686400.0);
    // A single-digit month and day are accepted where the pattern has two letters.
    EXPECT_EQ(Date::parse("2015-3-7", "yyyy-MM-dd", 0), 1425686400.0);
    EXPECT_EQ(Date::parse("12:00 AM", "hh:mm a", 0), 0.0);
    // 12 AM is hour 0, and 12:30 pm is 12.5 hours, which is 45000 seconds.
    EXPECT_EQ(Date::parse("12:30 pm", "hh:mm a", 0), 45000.0);
    // 9 h 5 min 3.5 s is 32400 + 300 + 3.5 = 32703.5 seconds.
    EXPECT_EQ(Date::parse("09:05:03.5", "HH:mm:ss.S", 0), 32703.5);
}

TEST(DateTest, ParseRefusesTextThatDoesNotMatchOrNamesNoDate) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "yyyy-MM-dd"},           {"2015-02-29", "yyyy-MM-dd"}, {"2015-13-01", "yyyy-MM-dd"},
        {"2015-00-10", "yyyy-MM-dd"}, {"2015-01-32", "yyyy-MM-dd"}, {"2015/01/01", "yyyy-MM-dd"},
        {"2015-01-01 ", "yyyy-MM-dd"}, {"2015-01", "yyyy-MM-dd"},   {"24:00", "HH:mm"},
        {"10:60", "HH:mm"},           {"13:00 PM", "hh:mm a"},     {"abc", "HH"},
        {"2015年1月", "yyyy-MM"},
    };
    // These are refused: impossible days and months, wrong separators, trailing or missing text,
    // hours past 23, 13 with PM, and a year-month text that doesn't match the pattern.
    for (const auto& [text, pattern] : cases) EXPECT_FALSE(Date::parse(text, pattern, 0)) << text << " / " << pattern;
    EXPECT_TRUE(Date::parse("2016-02-29", "yyyy-MM-dd", 0));
}

TEST(DateTest, ComponentsRoundTripAndLocalZoneFollowsTheSystem) {
    kit::DateComponents parts = Date::components(kMoment, kBeijing);
    EXPECT_EQ(parts.year, 2015);
    EXPECT_EQ(parts.month, 3);
    EXPECT_EQ(parts.day, 7);
    EXPECT_EQ(parts.hour, 17);
    // Weekdays are counted so that Saturday is 7.
    EXPECT_EQ(parts.weekday, 7);
    EXPECT_DOUBLE_EQ(Date::fromComponents(parts, kBeijing), kMoment);

    TimeZoneScope zone("CST-8");  // POSIX zone strings need no zone database
    EXPECT_EQ(Date::localOffset(kMoment), kBeijing);
    EXPECT_EQ(Date::format(kMoment, "yyyy-MM-dd HH:mm"), "2015-03-07 17:05");
    EXPECT_EQ(Date::parse("2015-03-07 17:05:03", "yyyy-MM-dd HH:mm:ss"), std::floor(kMoment));
    TimeZoneScope summer("CET-1CEST,M3.5.0,M10.5.0/3");
    EXPECT_EQ(Date::format(1435741200, "HH:mm"), "11:00");  // 2015-07-01 09:00 UTC, summer time
    // Parsing applies the summer offset as well: 11:00 local on that day is 09:00 UTC.
    EXPECT_EQ(Date::parse("2015-07-01 11:00", "yyyy-MM-dd HH:mm"), 1435741200.0);
}

}  // namespace
