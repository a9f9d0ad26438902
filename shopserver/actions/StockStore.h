#pragma once
// The stock of a goods variant: the seed catalogue's `goods_storage` less what orders have taken.

#include <string>

#include "kit/foundation/Value.h"

namespace shop {

class Database;

class StockStore {
public:
    explicit StockStore(Database& db) : _db(db) {}

    long long available(const kit::Value& variant) const;
    // Takes num from the variant's stock; false (and nothing taken) when there is not enough.
    bool take(const kit::Value& variant, long long num);

private:
    Database& _db;
};

}  // namespace shop
