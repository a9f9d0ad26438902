#pragma once
// The coupons a user has received (from the seed's coupons) and their state: 0 not yet used,
// 1 used, 2 expired. The record is the one the coupon rows read: `cl_id` (the user's coupon),
// `coupon_amount`, `coupon_name`, `coupon_cond`, `usedate`, with `coupon_limit` (goods price needed).

#include <string>

#include "kit/foundation/Value.h"

namespace shop {

class Catalogue;
class Database;

class CouponStore {
public:
    CouponStore(Database& db, const Catalogue& catalogue) : _db(db), _catalogue(catalogue) {}

    kit::Value list(long long userId, int state) const;
    // The unused coupons within their days (start and end day included) whose condition a goods
    // price (in fen) meets, the most valuable first.
    kit::Value usable(long long userId, long long priceFen) const;
    // The user's coupon cl_id when it is usable for that price, else nil.
    kit::Value usableOne(long long userId, const std::string& clId, long long priceFen) const;
    // Gives the user a coupon of the seed once; false when there is no such coupon or it was given.
    bool grant(long long userId, const std::string& couponId);
    void markUsed(long long clId);

private:
    kit::Value record(const kit::Value& row) const;
    bool isCurrent(const kit::Value& coupon, const std::string& today) const;

    Database& _db;
    const Catalogue& _catalogue;
};

}  // namespace shop
