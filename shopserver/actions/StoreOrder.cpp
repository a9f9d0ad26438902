/*
 * Adds up one store's checkout lines into goods price, tax and item count once, at construction,
 * then renders them with a given discount as the store record of the cart and checkout. The store
 * id is taken from the first line; an empty id stands for the shop's own store.
 */
#include "shopserver/actions/StoreOrder.h"

#include <algorithm>

#include "shopserver/Catalogue.h"
#include "shopserver/Request.h"
#include "shopserver/actions/Money.h"

namespace shop {

namespace {

const char* const kOwnShopName = "Kelvora自营";

}  // namespace

StoreOrder::StoreOrder(Request& q, std::vector<CheckoutLine> lines) : _q(q), _lines(std::move(lines)) {
    // An empty line list leaves `_storeId` empty, which `record` shows as the own shop.
    if (!_lines.empty()) _storeId = _lines.front().storeId();
    for (const CheckoutLine& line : _lines) {
        if (!line.selected) continue;
        // Unselected lines are skipped here, so they add nothing to price, tax or count.
        _priceFen += Money::fenOf(line.variant["goods_price"]) * line.num;
        _taxFen += line.taxFen();
        _count += line.num;
    }
}

// Example: price 1000 + tax 100 − discount 1500 gives max(0, −400) = 0.
long long StoreOrder::totalFen(long long discountFen) const { return std::max(0LL, _priceFen + _taxFen - discountFen); }

kit::Value StoreOrder::record(long long discountFen) const {
    kit::Value store = _q.catalogue().find("stores", "store_id", _storeId);
    kit::Value goods = kit::Value::array();
    // Every line, selected or not, appears in the goods list, even though only selected lines
    // count in the amounts.
    for (const CheckoutLine& line : _lines) goods.append(CheckoutLines::record(_q, line));
    return kit::Value::dictionary({
        {"store_id", _storeId.empty() ? "0" : _storeId},
        {"store_name", _storeId.empty() ? kit::Value(kOwnShopName) : store["store_name"]},
        {"is_own_shop", _storeId.empty() ? 1 : 0},
        {"goods_num", std::to_string(_count)},
        {"totalPrice", Money::yuan(_priceFen)},
        {"discount", Money::yuan(discountFen)},
        {"totalTax", Money::yuan(_taxFen)},
        {"freight", Money::yuan(0)},
        {"total", Money::yuan(totalFen(discountFen))},
        {"goodsList", kit::Value::array({kit::Value::dictionary({{"goods", goods}})})},
    });
}

}  // namespace shop
