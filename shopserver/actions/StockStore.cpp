/*
 * Works out a variant's stock as its catalogue `goods_storage` less the tally in `goods_sold`, and
 * takes stock by adding to that tally.
 */
#include "shopserver/actions/StockStore.h"

#include <algorithm>

#include "shopserver/Database.h"

namespace shop {

long long StockStore::available(const kit::Value& variant) const {
    long long sold = _db.queryOne("SELECT num FROM goods_sold WHERE goods_id = ?", {variant["goods_id"].stringValue()})["num"]
                         .integerValue();
    // `max` keeps a variant whose tally has passed its storage at 0 rather than negative.
    return std::max(0LL, variant["goods_storage"].integerValue() - sold);
}

bool StockStore::take(const kit::Value& variant, long long num) {
    // A `num` below 1 is refused just like one above what is available.
    if (num < 1 || num > available(variant)) return false;
    // The upsert creates the tally row with `num` on the first sale of a variant and adds `num` to
    // it on later ones.
    _db.run("INSERT INTO goods_sold (goods_id, num) VALUES (?, ?) "
            "ON CONFLICT (goods_id) DO UPDATE SET num = num + excluded.num",
            {variant["goods_id"].stringValue(), num});
    return true;
}

}  // namespace shop
