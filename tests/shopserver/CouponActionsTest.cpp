// The coupon list by state and the share page that gives a coupon.

#include "ShopUserFixture.h"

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
    EXPECT_EQ(unused[0]["usedate"].text(), "2016-05-01至2016-12-31");

    server->database().run("UPDATE user_coupons SET state = 2 WHERE coupon_id = '3'");
    EXPECT_EQ(call({{"c", "coupon.getCouponList"}, {"type", "1"}})["list"].count(), 1u);
    EXPECT_EQ(call({{"c", "coupon.getCouponList"}, {"type", "2"}})["list"].count(), 0u);
    EXPECT_EQ(call({{"c", "coupon.getCouponList"}, {"type", "3"}})["list"][0]["coupon_name"].text(), "母婴品类券");
    EXPECT_EQ(call({{"c", "coupon.getCouponList"}, {"type", "7"}})["status"].intValue(), 400);
    EXPECT_EQ(call({{"c", "coupon.couponShareSuccess"}, {"cpid", "99"}})["status"].intValue(), 400);
}

}  // namespace
