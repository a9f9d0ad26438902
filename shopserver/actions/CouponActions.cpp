// The user's coupons by state, and the coupon share page with the coupon it gives once shared.

#include "kit/foundation/PercentEscape.h"
#include "shopserver/Catalogue.h"
#include "shopserver/Registry.h"
#include "shopserver/Request.h"
#include "shopserver/ShopServer.h"
#include "shopserver/actions/CouponStore.h"

namespace shop {

namespace {

// type: the list's tab plus one (1 not yet used, 2 used, 3 expired).
Reply couponList(Request& q) {
    long long type = q.param("type").integerValue();
    if (type < 1 || type > 3) return Reply::failure(400, "优惠券类型有误");
    return Reply::success().list(CouponStore(q.db(), q.catalogue()).list(*q.userId(), static_cast<int>(type - 1)));
}

Reply couponShare(Request& q) {
    std::string id = q.text("cpid");
    if (q.catalogue().find("coupons", "coupon_id", id).isNil()) return Reply::failure(400, "优惠券不存在");
    std::string page = q.server().baseAddress() + "share?type=coupon&id=" + kit::PercentEscape::escape(id);
    return Reply::success().list(kit::Value::dictionary({{"url", page}}));
}

// Sharing the page gives the coupon; sharing it again gives nothing more.
Reply couponShareSuccess(Request& q) {
    std::string id = q.text("cpid");
    if (q.catalogue().find("coupons", "coupon_id", id).isNil()) return Reply::failure(400, "优惠券不存在");
    CouponStore(q.db(), q.catalogue()).grant(*q.userId(), id);
    return Reply::success();
}

}  // namespace

void registerCouponActions(Registry& registry) {
    registry.addAction("coupon.getCouponList", couponList, Access::UserOnly);
    registry.addAction("coupon.couponShare", couponShare);
    registry.addAction("coupon.couponShareSuccess", couponShareSuccess, Access::UserOnly);
}

}  // namespace shop
