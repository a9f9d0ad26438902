// The coupon list by state and the share page that gives a coupon.

#include "ShopUserFixture.h"
#include "kit/foundation/Date.h"

namespace {

using CouponActionsTest = shoptest::ShopUserFixture;

TEST_F(CouponActionsTest, ASharedCouponIsGivenOnceAndListedByState) {
    EXPECT_EQ(call({{"c", "coupon.getCouponList"}, {"type", "1"}})["list"].count(), 0u);
    kit::Value page = call({{"c", "coupon.couponShare"}, {"cpid", "2"}});
    EXPECT_NE(page["list"]["url"].text().find("share?type=coupon&id=2"), std::string::npos);
    call({{"c", "coupon.couponShareSuccess"}, {"cpid", "2"}});
    call({{"c", "coupon.couponShareSuccess"}, {"cpid", "2"}});
    call({{"c", "coupon.couponShareSuccess"}, {"cpid", "3"}});
    kit::Value unused = call({{"c", "coupon.getCouponList"}, {"type", "1"}})["list"];
    ASSERT_EQ(unused.count(), 2u);
    EXPECT_EQ(unused[0]["coupon_name"].text(), "满减券");
    EXPECT_EQ(unused[0]["coupon_amount"].text(), "50");
    EXPECT_EQ(unused[0]["coupon_cond"].text(), "满399元可用");
    double day = 24 * 3600, now = kit::Date::now();
    EXPECT_EQ(unused[0]["usedate"].text(),
              kit::Date::format(now - 30 * day, "yyyy-MM-dd") + "至" + kit::Date::format(now + 180 * day, "yyyy-MM-dd"))
        << "the seed's coupons run from a month before the shop's start to half a year after";

    server->database().run("UPDATE user_coupons SET state = 2 WHERE coupon_id = '3'");
    EXPECT_EQ(call({{"c", "coupon.getCouponList"}, {"type", "1"}})["list"].count(), 1u);
    EXPECT_EQ(call({{"c", "coupon.getCouponList"}, {"type", "2"}})["list"].count(), 0u);
    EXPECT_EQ(call({{"c", "coupon.getCouponList"}, {"type", "3"}})["list"][0]["coupon_name"].text(), "母婴品类券");
    EXPECT_EQ(call({{"c", "coupon.getCouponList"}, {"type", "7"}})["status"].intValue(), 400);
    EXPECT_EQ(call({{"c", "coupon.couponShareSuccess"}, {"cpid", "99"}})["status"].intValue(), 400);
}

}  // namespace
