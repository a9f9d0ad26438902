/*
 * Builds CheckoutLine values from the user's cart rows, looking each goods id up in the catalogue
 * for its family and variant. buyNow and selectedOfStore both start from the cart, and forCheckout
 * chooses between them by the request's type. buyNow checks the quantity against QuantityRule and
 * StockStore and throws BadRequest on refusal. record builds the client's dictionary for one line
 * and reads the variant's available stock again.
 */
#include "shopserver/actions/CheckoutLines.h"

#include "shopserver/CartStore.h"
#include "shopserver/Catalogue.h"
#include "shopserver/GoodsLookup.h"
#include "shopserver/BadRequest.h"
#include "shopserver/QuantityRule.h"
#include "shopserver/Request.h"
#include "shopserver/actions/GoodsTax.h"
#include "shopserver/actions/Money.h"
#include "shopserver/actions/StockStore.h"

namespace shop {

namespace {

// Joins the names of the chosen spec values with single spaces, giving for example "Red XL"; a
// variant with no chosen values gives "".
std::string specText(const kit::Value& family, const kit::Value& variant) {
    std::string text;
    const kit::Value chosen = GoodsLookup::chosenSpec(family, variant);
    for (const kit::Value& value : chosen.items()) {
        if (!text.empty()) text += " ";
        text += value["sp_value_name"].stringValue();
    }
    return text;
}

}  // namespace

// The tax is computed for one unit at the variant's price and then multiplied by num, not computed
// on the line total.
long long CheckoutLine::taxFen() const { return GoodsTax::unitFen(family, Money::fenOf(variant["goods_price"])) * num; }

std::vector<CheckoutLine> CheckoutLines::buyNow(Request& q) {
    kit::Value family = GoodsLookup(q.catalogue()).family(q.text("gdid"));
    kit::Value ids = kit::Value::array();
    for (const kit::Value& variant : family["variants"].items()) ids.append(variant["goods_id"]);
    // Only variants of the gdid family are considered. Without a cart line for any of them there
    // is nothing to buy, and the result is empty.
    kit::Value cartLine = CartStore(q.db()).lastLineOf(*q.userId(), ids);
    if (cartLine.isNil()) return {};
    long long num = q.integer("num", 1, QuantityRule::kMax, 0);
    // When num does not come back as at least 1, the quantity stored on the cart line is used
    // instead.
    if (num < 1) num = cartLine["num"].integerValue();
    kit::Value variant = GoodsLookup::variant(family, cartLine["goods_id"].stringValue());
    // A refusal aborts the action with its message through BadRequest instead of returning lines.
    if (auto refusal = QuantityRule::refusal(family, variant, num, StockStore(q.db()).available(variant))) {
        throw BadRequest(*refusal);
    }
    return {CheckoutLine{family, variant, num}};
}

std::vector<CheckoutLine> CheckoutLines::cart(Request& q) {
    std::vector<CheckoutLine> lines;
    GoodsLookup lookup(q.catalogue());
    const kit::Value cartLines = CartStore(q.db()).lines(*q.userId());
    for (const kit::Value& cartLine : cartLines.items()) {
        std::string goodsId = cartLine["goods_id"].stringValue();
        kit::Value family = lookup.family(goodsId);
        kit::Value variant = GoodsLookup::variant(family, goodsId);
        // Cart rows whose goods left the catalogue are skipped here; the rows themselves stay in
        // the cart.
        if (variant.isNil()) continue;
        lines.push_back(CheckoutLine{family, variant, cartLine["num"].integerValue(), cartLine["selected"].boolValue()});
    }
    return lines;
}

std::vector<CheckoutLine> CheckoutLines::selectedOfStore(Request& q, std::string storeId) {
    // "0" is turned into "" so that it matches the shop's own goods, whose store_id is empty.
    if (storeId == "0") storeId.clear();
    std::vector<CheckoutLine> lines;
    for (CheckoutLine& line : cart(q)) {
        if (line.selected && line.storeId() == storeId) lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<CheckoutLine> CheckoutLines::forCheckout(Request& q) {
    std::string type = q.text("type");
    if (type == "1") return buyNow(q);
    if (type == "2") return selectedOfStore(q, q.text("sid"));
    // Any type other than "1" or "2" orders nothing.
    return {};
}

kit::Value CheckoutLines::record(Request& q, const CheckoutLine& line) {
    const kit::Value& limit = line.family["goods_limit"];
    // goods_limit is given as "0" when the family has no limit. status is the integer 1 or 0,
    // while the other fields are text.
    return q.expandImages(kit::Value::dictionary({
        {"goods_id", line.variant["goods_id"].stringValue()},
        {"goods_image", line.family["goods_image"].stringValue()},
        {"goods_name", line.family["goods_name"].stringValue()},
        {"goods_price", line.variant["goods_price"].stringValue()},
        {"goods_spec", specText(line.family, line.variant)},
        {"goods_num", std::to_string(line.num)},
        {"status", line.selected ? 1 : 0},
        {"goods_stock", std::to_string(StockStore(q.db()).available(line.variant))},
        {"goods_limit", limit.isNil() ? kit::Value("0") : limit},
    }));
}

}  // namespace shop
