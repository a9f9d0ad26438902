// The cart: adding a goods variant with a quantity (per user).

#include "shopserver/CartStore.h"
#include "shopserver/Catalogue.h"
#include "shopserver/Database.h"
#include "shopserver/GoodsLookup.h"
#include "shopserver/Registry.h"
#include "shopserver/Request.h"

namespace shop {

namespace {

Reply cartAdd(Request& q) {
    std::string goodsId = q.text("goodsid");
    kit::Value family = GoodsLookup(q.catalogue()).family(goodsId);
    kit::Value variant = GoodsLookup::variant(family, goodsId);
    if (variant.isNil()) return Reply::failure(400, "请选择商品规格");
    long long num = q.param("num").integerValue();
    if (num < 1) return Reply::failure(400, "购买数量有误");
    long long limit = family["goods_limit"].integerValue();
    CartStore cart(q.db());
    long long total = num + cart.quantityOf(*q.userId(), goodsId);
    if (total > variant["goods_storage"].integerValue()) return Reply::failure(400, "库存不足");
    if (limit > 0 && total > limit) return Reply::failure(400, "超过限购数量");
    cart.add(*q.userId(), goodsId, num);
    return Reply::success().set("count", std::to_string(cart.totalQuantity(*q.userId())));
}

}  // namespace

void registerCartActions(Registry& registry) { registry.addAction("cart.add", cartAdd, Access::UserOnly); }

}  // namespace shop
