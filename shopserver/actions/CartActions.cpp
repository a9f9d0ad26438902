// The cart: adding a goods variant with a quantity, and the whole cart by store with its changes
// (select a store or a line, set a quantity, delete a line). Every change answers the whole cart.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "shopserver/CartStore.h"
#include "shopserver/Catalogue.h"
#include "shopserver/Database.h"
#include "shopserver/GoodsLookup.h"
#include "shopserver/QuantityRule.h"
#include "shopserver/Registry.h"
#include "shopserver/Request.h"
#include "shopserver/actions/CheckoutLines.h"
#include "shopserver/actions/StockStore.h"
#include "shopserver/actions/StoreOrder.h"

namespace shop {

namespace {

// Goods sent through customs in one parcel may cost at most this much (the cart's notice names it).
constexpr long long kCustomsLimitFen = 200000;

// A quantity the variant's stock left and the family's purchase limit allow, or the message why not.
std::optional<std::string> quantityRefusal(Request& q, const kit::Value& family, const kit::Value& variant,
                                           long long num) {
    return QuantityRule::refusal(family, variant, num, StockStore(q.db()).available(variant));
}

Reply cartAdd(Request& q) {
    std::string goodsId = q.text("goodsid");
    kit::Value family = GoodsLookup(q.catalogue()).family(goodsId);
    kit::Value variant = GoodsLookup::variant(family, goodsId);
    if (variant.isNil()) return Reply::failure(400, "请选择商品规格");
    long long num = q.integer("num", 1, QuantityRule::kMax, 0);
    if (num < 1) return Reply::failure(400, "购买数量有误");
    CartStore cart(q.db());
    std::optional<std::string> refusal = cart.add(
        *q.userId(), goodsId, num, [&](long long total) { return quantityRefusal(q, family, variant, total); });
    if (refusal) return Reply::failure(400, *refusal);
    return Reply::success().set("count", std::to_string(cart.totalQuantity(*q.userId())));
}

// 1 when every line of the store is selected, 2 when none is, 0 otherwise.
int storeSelection(const std::vector<CheckoutLine>& lines) {
    size_t selected = 0;
    for (const CheckoutLine& line : lines) selected += line.selected ? 1 : 0;
    return selected == lines.size() ? 1 : selected == 0 ? 2 : 0;
}

kit::Value cartStores(Request& q) {
    std::vector<std::string> order;
    std::map<std::string, std::vector<CheckoutLine>> byStore;
    for (CheckoutLine& line : CheckoutLines::cart(q)) {
        if (!byStore.count(line.storeId())) order.push_back(line.storeId());
        byStore[line.storeId()].push_back(std::move(line));
    }
    kit::Value stores = kit::Value::array();
    for (const std::string& storeId : order) {
        StoreOrder store(q, byStore[storeId]);
        kit::Value record = store.record(0);
        record.set("storelist", storeSelection(store.lines()));
        record.set("isexcess", store.priceFen() > kCustomsLimitFen);
        stores.append(record);
    }
    return stores;
}

std::optional<std::string> changeLine(Request& q) {
    CartStore cart(q.db());
    std::string goodsId = q.text("goodsid");
    if (q.has("state")) {
        if (cart.setSelected(*q.userId(), goodsId, q.text("state") == "1")) return std::nullopt;
        return "商品不在购物车中";
    }
    if (cart.quantityOf(*q.userId(), goodsId) < 1) return "商品不在购物车中";
    kit::Value family = GoodsLookup(q.catalogue()).family(goodsId);
    long long num = q.integer("num", 1, QuantityRule::kMax, 0);
    if (auto refusal = quantityRefusal(q, family, GoodsLookup::variant(family, goodsId), num)) return refusal;
    cart.setQuantity(*q.userId(), goodsId, num);
    return std::nullopt;
}

void selectStore(Request& q) {
    std::string storeId = q.text("sid") == "0" ? "" : q.text("sid");
    bool selected = q.text("listedit") == "1";
    CartStore cart(q.db());
    q.db().transaction([&] {
        for (const CheckoutLine& line : CheckoutLines::cart(q)) {
            if (line.storeId() == storeId) cart.setSelected(*q.userId(), line.variant["goods_id"].stringValue(), selected);
        }
    });
}

Reply cartIndex(Request& q) {
    std::string action = q.text("action");
    if (action == "del" && !CartStore(q.db()).remove(*q.userId(), q.text("goodsid"))) {
        return Reply::failure(400, "商品不在购物车中");
    }
    if (action == "list") selectStore(q);
    if (action == "edit") {
        if (auto refusal = changeLine(q)) return Reply::failure(400, *refusal);
    }
    kit::Value stores = cartStores(q);
    // An empty cart answers without a list, which the cart shows as its empty view.
    return stores.count() == 0 ? Reply::success() : Reply::success().list(stores);
}

}  // namespace

void registerCartActions(Registry& registry) {
    registry.addAction("cart.add", cartAdd, Access::UserOnly);
    registry.addAction("cart.index", cartIndex, Access::UserOnly);
}

}  // namespace shop
