// The cart: adding a goods variant with a quantity (per user).

#include "shopserver/CartStore.h"
#include "shopserver/Catalogue.h"
#include "shopserver/Database.h"
#include "shopserver/GoodsLookup.h"
#include "shopserver/QuantityRule.h"
#include "shopserver/Registry.h"
#include "shopserver/Request.h"

namespace shop {

namespace {

Reply cartAdd(Request& q) {
    std::string goodsId = q.text("goodsid");
    kit::Value family = GoodsLookup(q.catalogue()).family(goodsId);
    kit::Value variant = GoodsLookup::variant(family, goodsId);
    if (variant.isNil()) return Reply::failure(400, "请选择商品规格");
    long long num = q.integer("num", 1, QuantityRule::kMax, 0);
    if (num < 1) return Reply::failure(400, "购买数量有误");
    CartStore cart(q.db());
    std::optional<std::string> refusal = cart.add(
        *q.userId(), goodsId, num, [&](long long total) { return QuantityRule::refusal(family, variant, total); });
    if (refusal) return Reply::failure(400, *refusal);
    return Reply::success().set("count", std::to_string(cart.totalQuantity(*q.userId())));
}

}  // namespace

void registerCartActions(Registry& registry) { registry.addAction("cart.add", cartAdd, Access::UserOnly); }

}  // namespace shop
