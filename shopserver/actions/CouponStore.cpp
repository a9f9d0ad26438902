/*
 * Reads and writes a user's coupons, which are rows of the user_coupons table joined by coupon_id
 * to the catalogue's coupon definitions. list turns the rows of one state into display records
 * through record, dropping rows whose coupon the catalogue no longer has. usable narrows the
 * unused ones to those whose limit the price meets and whose days include today, most valuable
 * first, and usableOne picks one of them by cl_id. grant inserts a row at most once per user and
 * coupon, and markUsed moves a row to state 1.
 */
#include "shopserver/actions/CouponStore.h"

#include <algorithm>
#include <vector>

#include "kit/foundation/Date.h"
#include "shopserver/Catalogue.h"
#include "shopserver/Database.h"
#include "shopserver/actions/Money.h"

namespace shop {

// Gives nil when the catalogue has no coupon of that id, and list drops such rows; cl_id is the
// user_coupons row id and not the coupon's id.
kit::Value CouponStore::record(const kit::Value& row) const {
    kit::Value coupon = _catalogue.find("coupons", "coupon_id", row["coupon_id"].stringValue());
    if (coupon.isNil()) return {};
    return kit::Value::dictionary({
        {"cl_id", row["id"].stringValue()},
        {"coupon_id", coupon["coupon_id"].stringValue()},
        {"coupon_amount", coupon["coupon_price"].stringValue()},
        {"coupon_name", coupon["coupon_title"].stringValue()},
        {"coupon_cond", coupon["coupon_desc"].stringValue()},
        {"coupon_limit", coupon["coupon_limit"].stringValue()},
        {"usedate", coupon["coupon_start"].stringValue() + "至" + coupon["coupon_end"].stringValue()},
    });
}

// A coupon is good from its start day through its end day, both included ("yyyy-MM-dd", which
// compares as text); an empty day leaves that side open.
bool CouponStore::isCurrent(const kit::Value& coupon, const std::string& today) const {
    // Looks the coupon up again because the record holds both days only inside the single usedate
    // text.
    kit::Value seed = _catalogue.find("coupons", "coupon_id", coupon["coupon_id"].stringValue());
    std::string start = seed["coupon_start"].stringValue();
    std::string end = seed["coupon_end"].stringValue();
    return (start.empty() || start <= today) && (end.empty() || today <= end);
}

kit::Value CouponStore::list(long long userId, int state) const {
    kit::Value records = kit::Value::array();
    // Ordered by row id, so records come in the order the coupons were granted.
    const kit::Value rows =
        _db.query("SELECT id, coupon_id FROM user_coupons WHERE user_id = ? AND state = ? ORDER BY id", {userId, state});
    for (const kit::Value& row : rows.items()) {
        kit::Value coupon = record(row);
        if (!coupon.isNil()) records.append(coupon);
    }
    return records;
}

kit::Value CouponStore::usable(long long userId, long long priceFen) const {
    std::vector<kit::Value> found;
    // State 0 is the not-yet-used state.
    const kit::Value unused = list(userId, 0);
    // Today is written in the same "yyyy-MM-dd" form as the coupon days, so isCurrent can compare
    // them as text.
    std::string today = kit::Date::format(kit::Date::now(), "yyyy-MM-dd");
    for (const kit::Value& coupon : unused.items()) {
        // A coupon whose limit converts to 10000 fen is left out for a price of 9900 fen and kept
        // for exactly 10000.
        if (Money::fenOf(coupon["coupon_limit"]) <= priceFen && isCurrent(coupon, today)) found.push_back(coupon);
    }
    // A stable sort keeps grant order among coupons of equal amount.
    std::stable_sort(found.begin(), found.end(), [](const kit::Value& a, const kit::Value& b) {
        return Money::fenOf(a["coupon_amount"]) > Money::fenOf(b["coupon_amount"]);
    });
    kit::Value records = kit::Value::array();
    for (const kit::Value& coupon : found) records.append(coupon);
    return records;
}

kit::Value CouponStore::usableOne(long long userId, const std::string& clId, long long priceFen) const {
    // Rebuilds the whole usable list, so the limit, date and unused checks are the same ones
    // usable applies; the id is compared as text.
    const kit::Value coupons = usable(userId, priceFen);
    for (const kit::Value& coupon : coupons.items()) {
        if (coupon["cl_id"].stringValue() == clId) return coupon;
    }
    return {};
}

bool CouponStore::grant(long long userId, const std::string& couponId) {
    // An unknown coupon id gives false without touching the table; otherwise a repeat grant hits
    // the conflict, writes no row and also gives false.
    if (_catalogue.find("coupons", "coupon_id", couponId).isNil()) return false;
    // One statement against the unique key: grants sent together cannot all pass a check made
    // before any of them was written.
    return _db.run("INSERT INTO user_coupons (user_id, coupon_id) VALUES (?, ?) "
                   "ON CONFLICT (user_id, coupon_id) DO NOTHING",
                   {userId, couponId}) > 0;
}

// Sets state 1 by row id alone, with no owner or state condition, so callers pass an id they got
// for this user, such as usableOne's cl_id.
void CouponStore::markUsed(long long clId) { _db.run("UPDATE user_coupons SET state = 1 WHERE id = ?", {clId}); }

}  // namespace shop
