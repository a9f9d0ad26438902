#pragma once
// One store's goods lines and their amounts: the store record of the cart and of the checkout
// (store, goods groups, goods price, tax, discount, freight, total).

#include <string>
#include <vector>

#include "kit/foundation/Value.h"
#include "shopserver/actions/CheckoutLines.h"

namespace shop {

class Request;

class StoreOrder {
public:
    // The lines must all belong to one store; amounts count only the selected lines.
    StoreOrder(Request& q, std::vector<CheckoutLine> lines);

    const std::vector<CheckoutLine>& lines() const { return _lines; }
    std::string storeId() const { return _storeId; }
    long long priceFen() const { return _priceFen; }
    long long taxFen() const { return _taxFen; }
    long long count() const { return _count; }
    // Goods and tax less the discount, never below nothing.
    long long totalFen(long long discountFen) const;

    kit::Value record(long long discountFen) const;

private:
    Request& _q;
    std::vector<CheckoutLine> _lines;
    std::string _storeId;
    long long _priceFen = 0;
    long long _taxFen = 0;
    long long _count = 0;
};

}  // namespace shop
