// When the providers' stand-ins notify the shop again of a payment it has not acknowledged.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "shopserver/NoticeSchedule.h"

TEST(NoticeScheduleTest, PausesDoubleUpToTheLongest) {
    shop::NoticeSchedule schedule{1000, 5000, 3000};
    for (auto [deliveries, seconds] : std::vector<std::pair<int, double>>{{1, 1}, {2, 2}, {3, 4}, {4, 5}, {40, 5}}) {
        EXPECT_EQ(schedule.pauseSecondsAfter(deliveries), seconds) << deliveries;
    }
}

// A shop that is down for a while hears again of a payment within seconds, then no less often
// than every ten minutes; a payer waits three seconds for the shop's answer; a notice the shop
// refuses for a reason other than its order is left after an hour of tries or so.
TEST(NoticeScheduleTest, TheDefaultsGrowFromSecondsToTenMinutes) {
    shop::NoticeSchedule defaults;
    for (auto [deliveries, seconds] :
         std::vector<std::pair<int, double>>{{1, 5}, {2, 10}, {3, 20}, {7, 320}, {8, 600}, {1000, 600}}) {
        EXPECT_EQ(defaults.pauseSecondsAfter(deliveries), seconds) << deliveries;
    }
    EXPECT_EQ(defaults.answerWaitMs, 3000);
    double tried = 0;
    for (int delivery = 1; delivery < defaults.mostRefusals; ++delivery) tried += defaults.pauseSecondsAfter(delivery);
    EXPECT_GT(tried, 30 * 60);
    EXPECT_LT(tried, 3 * 60 * 60);
}
