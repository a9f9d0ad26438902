#pragma once
// A user's cart lines (goods variant and quantity). Adding a variant that is already there adds
// to its quantity and makes it the line added last.

#include <functional>
#include <optional>
#include <string>

#include "kit/foundation/Value.h"

namespace shop {

class Database;

class CartStore {
public:
    explicit CartStore(Database& db) : _db(db) {}

    long long quantityOf(long long userId, const std::string& goodsId) const;
    // Why a line's new total is refused, or nothing when it may be stored.
    using TotalCheck = std::function<std::optional<std::string>(long long total)>;

    // Adds num to the line inside one write transaction, so that the total the check approves is
    // the total stored even while other requests add to the same line. Answers the check's refusal
    // (and stores nothing) when it refuses.
    std::optional<std::string> add(long long userId, const std::string& goodsId, long long num,
                                   const TotalCheck& check);
    long long totalQuantity(long long userId) const;
    // Every line {goods_id, num, selected}, oldest first.
    kit::Value lines(long long userId) const;
    // Each answers whether the user has that line.
    bool setSelected(long long userId, const std::string& goodsId, bool selected);
    bool setQuantity(long long userId, const std::string& goodsId, long long num);
    bool remove(long long userId, const std::string& goodsId);
    // The line {goods_id, num} of one of these variants that was added last, or nil: buy now
    // hands the checkout the family's identifier, and this is the variant the shopper chose.
    kit::Value lastLineOf(long long userId, const kit::Value& variantIds) const;

private:
    Database& _db;
};

}  // namespace shop
