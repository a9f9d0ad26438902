#pragma once
// The goods lines of a cart or a checkout, read from the user's cart and priced from the seed
// catalogue (never from the client), and the record of a line as the order-line rows read it.

#include <string>
#include <vector>

#include "kit/foundation/Value.h"

namespace shop {

class Request;

struct CheckoutLine {
    kit::Value family;
    kit::Value variant;
    long long num = 0;
    bool selected = true;
    std::string storeId() const { return family["store_id"].stringValue(); }
    // The goods' tax of one unit at the variant's own price, times the quantity.
    long long taxFen() const;
};

class CheckoutLines {
public:
    // Buy now (`gdid`, `num`): the variant of the family that the shopper put in the cart last.
    static std::vector<CheckoutLine> buyNow(Request& q);
    // Every cart line that still names goods of the catalogue, oldest first.
    static std::vector<CheckoutLine> cart(Request& q);
    // The selected cart lines of one store ("" or "0" for the shop's own goods).
    static std::vector<CheckoutLine> selectedOfStore(Request& q, std::string storeId);
    // The lines a checkout (`type` 1 or 2) orders; empty when there is nothing to order.
    static std::vector<CheckoutLine> forCheckout(Request& q);
    static kit::Value record(Request& q, const CheckoutLine& line);
};

}  // namespace shop
