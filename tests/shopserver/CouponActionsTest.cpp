// The coupon list by state and the share page that gives a coupon.

#include <set>

#include "ReleasedTogether.h"
#include "ShopUserFixture.h"
#include "kit/foundation/Date.h"

namespace {

using CouponActionsTest = shoptest::ShopUserFixture;

TEST_F(CouponActionsTest, ASharedCouponIsGivenOnceAndListedByState) {
    // A fresh user starts with no type 1 coupons.
    EXPECT_EQ(call({{"c", "coupon.getCouponList"}, {"type", "1"}})["list"].count(), 0u);
    kit::Value page = call({{"c", "coupon.couponShare"}, {"cpid", "2"}});
    EXPECT_NE(page["list"]["url"].text().find("share?type=coupon&id=2"), std::string::npos);
    // Coupon 2 is shared twice and coupon 3 once, yet type 1 lists only two coupons, so the
    // repeated success gives nothing more.
    call({{"c", "coupon.couponShareSuccess"}, {"cpid", "2"}});
    call({{"c", "coupon.couponShareSuccess"}, {"cpid", "2"}});
    call({{"c", "coupon.couponShareSuccess"}, {"cpid", "3"}});
    kit::Value unused = call({{"c", "coupon.getCouponList"}, {"type", "1"}})["list"];
    ASSERT_EQ(unused.count(), 2u);
    // The first entry is checked field by field, so the order of the list is part of what is
    // expected.
    EXPECT_EQ(unused[0]["coupon_name"].text(), "满减券");
    EXPECT_EQ(unused[0]["coupon_amount"].text(), "50");
    EXPECT_EQ(unused[0]["coupon_cond"].text(), "满399元可用");
    // The expected range is built from the test's own clock, from now minus 30 days to now plus
    // 180 days, with the two dates formatted and joined.
    double day = 24 * 3600, now = kit::Date::now();
    EXPECT_EQ(unused[0]["usedate"].text(),
              kit::Date::format(now - 30 * day, "yyyy-MM-dd") + "至" + kit::Date::format(now + 180 * day, "yyyy-MM-dd"))
        << "the seed's coupons run from a month before the shop's start to half a year after";

    // Setting coupon 3 to state 2 takes it out of type 1 and into the type 3 list, while type 2
    // stays empty.
    server->database().run("UPDATE user_coupons SET state = 2 WHERE coupon_id = '3'");
    EXPECT_EQ(call({{"c", "coupon.getCouponList"}, {"type", "1"}})["list"].count(), 1u);
    EXPECT_EQ(call({{"c", "coupon.getCouponList"}, {"type", "2"}})["list"].count(), 0u);
    EXPECT_EQ(call({{"c", "coupon.getCouponList"}, {"type", "3"}})["list"][0]["coupon_name"].text(), "母婴品类券");
    // An unknown list type and an unknown coupon each answer status 400.
    EXPECT_EQ(call({{"c", "coupon.getCouponList"}, {"type", "7"}})["status"].intValue(), 400);
    EXPECT_EQ(call({{"c", "coupon.couponShareSuccess"}, {"cpid", "99"}})["status"].intValue(), 400);
}

// A shopper's phone may send the share's success many times at once (and again later from its
// cache): the coupon is still given once, and every answer is the first one's.
TEST_F(CouponActionsTest, ASuccessSentManyTimesAtOnceGivesTheCouponOnce) {
    // 40 users each send 20 identical successes with their last bytes released together, 800
    // requests in all.
    constexpr int kUsers = 40, kTogether = 20;
    std::set<std::string> answers;
    for (int u = 0; u < kUsers; ++u) {
        long long user = server->createUser("1370000" + std::to_string(1000 + u), "pass-word-2");
        httplib::Params share{{"c", "coupon.couponShareSuccess"}, {"cpid", "2"}, {"token", server->loginToken(user)}};
        // std::vector(kTogether, share) deduces a vector that holds kTogether copies of the
        // params.
        for (const std::string& body : shoptest::lastBytesTogether(server->port(), std::vector(kTogether, share))) {
            answers.insert(body);
        }
    }
    // The inner query counts rows per user; the outer COUNT gives how many users hold any coupon,
    // and MAX gives the most that any one user holds.
    kit::Value most = row("SELECT MAX(n) AS most, COUNT(*) AS users FROM "
                          "(SELECT COUNT(*) AS n FROM user_coupons GROUP BY user_id)");
    EXPECT_EQ(most["users"].integerValue(), kUsers);
    EXPECT_EQ(most["most"].integerValue(), 1) << "no user holds two copies";
    // The bodies are kept whole in a set, so a single member means all 800 replies were byte for
    // byte alike.
    ASSERT_EQ(answers.size(), 1u) << "every answer alike";
    EXPECT_EQ(kit::Json::decode(*answers.begin()).value["status"].integerValue(), 200);

    std::string first = get({{"c", "coupon.couponShareSuccess"}, {"cpid", "3"}, {"token", token}}).body;
    // After the user's coupon is marked used, resending the same success must answer the same body
    // and still leave one row.
    server->database().run("UPDATE user_coupons SET state = 1 WHERE user_id = ?", {userId});  // used on an order
    EXPECT_EQ(get({{"c", "coupon.couponShareSuccess"}, {"cpid", "3"}, {"token", token}}).body, first);
    EXPECT_EQ(row("SELECT COUNT(*) AS n FROM user_coupons WHERE user_id = " + std::to_string(userId))["n"].integerValue(), 1)
        << "a resend after the coupon was used gives no new one";
}

}  // namespace
