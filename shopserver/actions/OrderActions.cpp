// The checkout page (order.index): the lines to be ordered, their store and amounts, the payment
// methods and the default delivery address. Buy now (type 1) names the goods family; the line
// ordered is the family's variant that the shopper put in the cart last, with the quantity chosen.
// From the cart (type 2) every line of the store sid is ordered.

#include <cstdio>

#include "shopserver/CartStore.h"
#include "shopserver/Catalogue.h"
#include "shopserver/Database.h"
#include "shopserver/BadRequest.h"
#include "shopserver/GoodsLookup.h"
#include "shopserver/QuantityRule.h"
#include "shopserver/Registry.h"
#include "shopserver/Request.h"

namespace shop {

namespace {


std::string money(double amount) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", amount);
    return text;
}

struct Line {
    kit::Value family;
    kit::Value variant;
    long long num = 0;
};

std::string specText(const kit::Value& family, const kit::Value& variant) {
    std::string text;
    const kit::Value chosen = GoodsLookup::chosenSpec(family, variant);
    for (const kit::Value& value : chosen.items()) {
        if (!text.empty()) text += " ";
        text += value["sp_value_name"].stringValue();
    }
    return text;
}

kit::Value lineRecord(const Line& line) {
    return kit::Value::dictionary({
        {"goods_id", line.variant["goods_id"].stringValue()},
        {"goods_image", line.family["goods_image"].stringValue()},
        {"goods_name", line.family["goods_name"].stringValue()},
        {"goods_price", line.variant["goods_price"].stringValue()},
        {"goods_spec", specText(line.family, line.variant)},
        {"goods_num", std::to_string(line.num)},
        {"status", 1},
        {"goods_stock", line.variant["goods_storage"].stringValue()},
        {"goods_limit", line.family["goods_limit"].isNil() ? kit::Value("0") : line.family["goods_limit"]},
    });
}

// Buy now: the variant of the family that is in the cart and was added last.
std::vector<Line> buyNowLines(Request& q) {
    kit::Value family = GoodsLookup(q.catalogue()).family(q.text("gdid"));
    kit::Value ids = kit::Value::array();
    for (const kit::Value& variant : family["variants"].items()) ids.append(variant["goods_id"]);
    kit::Value cartLine = CartStore(q.db()).lastLineOf(*q.userId(), ids);
    if (cartLine.isNil()) return {};
    long long num = q.integer("num", 1, QuantityRule::kMax, 0);
    if (num < 1) num = cartLine["num"].integerValue();
    kit::Value variant = GoodsLookup::variant(family, cartLine["goods_id"].stringValue());
    if (std::optional<std::string> refusal = QuantityRule::refusal(family, variant, num)) throw BadRequest(*refusal);
    return {Line{family, variant, num}};
}

// From the cart: the lines whose goods the store sid sells ("0" or "" for the shop's own goods).
std::vector<Line> storeLines(Request& q) {
    std::string sid = q.text("sid") == "0" ? "" : q.text("sid");
    std::vector<Line> lines;
    GoodsLookup lookup(q.catalogue());
    const kit::Value cartLines = CartStore(q.db()).lines(*q.userId());
    for (const kit::Value& cartLine : cartLines.items()) {
        std::string goodsId = cartLine["goods_id"].stringValue();
        kit::Value family = lookup.family(goodsId);
        if (family["store_id"].stringValue() != sid) continue;
        lines.push_back(Line{family, GoodsLookup::variant(family, goodsId), cartLine["num"].integerValue()});
    }
    return lines;
}

kit::Value orderRecord(Request& q, const std::vector<Line>& lines) {
    std::string storeId = lines.front().family["store_id"].stringValue();
    kit::Value store = q.catalogue().find("stores", "store_id", storeId);
    double price = 0, tax = 0;
    long long count = 0;
    kit::Value goods = kit::Value::array();
    for (const Line& line : lines) {
        price += line.variant["goods_price"].doubleValue() * static_cast<double>(line.num);
        if (line.family["open_tax"].intValue() == 1) {
            tax += line.family["tax"].doubleValue() * static_cast<double>(line.num);
        }
        count += line.num;
        goods.append(q.expandImages(lineRecord(line)));
    }
    return kit::Value::dictionary({
        {"store_id", storeId.empty() ? "0" : storeId},
        {"store_name", storeId.empty() ? kit::Value(GoodsLookup::ownShopName) : store["store_name"]},
        {"is_own_shop", storeId.empty() ? 1 : 0},
        {"goods_num", std::to_string(count)},
        {"totalPrice", money(price)},
        {"discount", money(0)},
        {"totalTax", money(tax)},
        {"freight", money(0)},
        {"total", money(price + tax)},
        {"goodsList", kit::Value::array({kit::Value::dictionary({{"goods", goods}})})},
        {"canUse", kit::Value::array()},
    });
}

kit::Value payList() {
    return kit::Value::array({
        kit::Value::dictionary({{"payment_id", "1"}, {"payment_name", "支付宝"}, {"payment_code", "alipay"}}),
        kit::Value::dictionary({{"payment_id", "2"}, {"payment_name", "微信支付"}, {"payment_code", "wxpay"}}),
    });
}

Reply orderIndex(Request& q) {
    std::string type = q.text("type");
    if (type != "1" && type != "2") return Reply::failure(400, "结算方式有误");
    std::vector<Line> lines = type == "1" ? buyNowLines(q) : storeLines(q);
    if (lines.empty()) return Reply::failure(400, "没有可结算的商品");
    kit::Value list = kit::Value::dictionary({{"order", orderRecord(q, lines)}, {"paylist", payList()}});
    kit::Value address = q.db().queryOne(
        "SELECT id AS address_id, true_name, mobile, area_info, address, id_card, is_default FROM addresses "
        "WHERE user_id = ? ORDER BY is_default DESC, id LIMIT 1",
        {*q.userId()});
    if (!address.isNil()) list.set("address", address);
    return Reply::success().list(list);
}

}  // namespace

void registerOrderActions(Registry& registry) {
    registry.addAction("order.index", orderIndex, Access::UserOnly);
}

}  // namespace shop
