// The goods page's actions: the goods detail record, its comments, and the specification record
// of the specification sheet (goods.addToCart, which despite its name only reads).

#include "kit/foundation/Json.h"
#include "shopserver/Catalogue.h"
#include "shopserver/Database.h"
#include "shopserver/GoodsLookup.h"
#include "shopserver/Registry.h"
#include "shopserver/Request.h"
#include "shopserver/actions/GoodsTax.h"
#include "shopserver/actions/Money.h"

namespace shop {

namespace {

constexpr long long kCommentsPerPage = 10;
constexpr long long kMaxPage = 100000;
const char* const kNoGoods = "商品不存在或已下架";
// Only these family fields reach the detail record, and only those the family has; goods_id,
// price, tax, store and brand fields are set afterwards.
const char* const kDetailKeys[] = {"goods_commonid", "goods_name", "self", "goods_price", "goods_marketprice",
                                   "product_area", "open_tax", "tax_rate", "tax", "goods_adv", "goods_rules",
                                   "sp_id", "goods_image", "imagelist", "desclist", "goodsdesc", "goods_collect",
                                   "goods_salenum", "store_id", "goods_limit"};

bool isFavourite(Request& q, const kit::Value& family, const std::string& askedId) {
    if (!q.hasUser()) return false;
    // Kind 1 is goods; a favourite saved under either the asked id or the family's common id
    // counts.
    kit::Value row = q.db().queryOne(
        "SELECT 1 AS hit FROM favourites WHERE user_id = ? AND kind = 1 AND (item_id = ? OR item_id = ?)",
        {*q.userId(), askedId, family["goods_commonid"].stringValue()});
    return !row.isNil();
}

// A store's goods carry their store; the platform's own goods name the platform as the seller,
// which the goods page shows on the origin line.
void addStore(const Request& q, kit::Value& record) {
    std::string storeId = record["store_id"].stringValue();
    // An empty store_id marks the platform's own goods.
    if (storeId.empty()) {
        record.set("store_name", GoodsLookup::ownShopName);
        return;
    }
    kit::Value store = q.catalogue().find("stores", "store_id", storeId);
    // An unknown store leaves the record without any store fields.
    if (store.isNil()) return;
    for (const char* key : {"store_name", "store_avatar", "store_collect", "areainfo"}) {
        record.set(key, store[key].stringValue());
    }
}

void addBrand(const Request& q, const kit::Value& family, kit::Value& record) {
    // The brand block is added only when the family's brand is in the catalogue.
    kit::Value brand = q.catalogue().find("brands", "brand_id", family["brand_id"].stringValue());
    if (brand.isNil()) return;
    record.set("brandlist", kit::Value::dictionary({{"brandimage", brand["brandimage"].stringValue()},
                                                    {"brand_details", brand["brand_details"].stringValue()}}));
}

Reply goodDetail(Request& q) {
    std::string id = q.text("goodsid");
    kit::Value family = GoodsLookup(q.catalogue()).family(id);
    if (family.isNil()) return Reply::failure(400, kNoGoods);
    kit::Value record = kit::Value::dictionary();
    for (const char* key : kDetailKeys) {
        if (family.has(key)) record.set(key, family[key].copy());
    }
    kit::Value variant = GoodsLookup::variant(family, id);
    // When the asked id names no variant, the family's first variant supplies goods_id and price.
    if (variant.isNil()) variant = family["variants"][0];
    record.set("goods_id", variant["goods_id"].stringValue());
    // The variant's own price wins, and the family price stands in when the variant has none.
    record.set("goods_price", variant["goods_price"].isNil() ? family["goods_price"] : variant["goods_price"]);
    // The tax notice names the tax of the price shown, as the checkout will charge it.
    if (family["open_tax"].intValue() == 1) {
        // Tax is computed from the price just chosen, in fen, and written back as yuan.
        record.set("tax", Money::yuan(GoodsTax::unitFen(family, Money::fenOf(record["goods_price"]))));
    }
    record.set("fav_goods", isFavourite(q, family, id) ? "1" : "0");
    addStore(q, record);
    addBrand(q, family, record);
    return Reply::success().list(q.expandImages(record));
}

Reply goodsComment(Request& q) {
    kit::Value family = GoodsLookup(q.catalogue()).family(q.text("goodsid"));
    if (family.isNil()) return Reply::failure(400, kNoGoods);
    // A missing page means page 1, and zero or negative pages are raised to 1.
    long long page = std::max(1LL, q.integer("page", -kMaxPage, kMaxPage, 1));
    std::string commonId = family["goods_commonid"].stringValue();
    kit::Value list = kit::Value::array();
    long long index = 0;
    for (const kit::Value& comment : q.catalogue().get("comments").items()) {
        if (comment["goods_commonid"].stringValue() != commonId) continue;
        // Page 2 takes the comments of this goods numbered 10 to 19 in catalogue order; the loop
        // always runs to the end of the list.
        if (index / kCommentsPerPage == page - 1) list.append(q.expandImages(comment));
        ++index;
    }
    return Reply::success().list(list);
}

// The chosen value identifiers of `specid`: a JSON array (pretty-printed by the phone) of numbers
// or texts. Anything else chooses nothing.
std::vector<std::string> chosenValues(const Request& q) {
    std::vector<std::string> ids;
    kit::Value decoded = kit::Json::decode(q.text("specid")).value;
    for (const kit::Value& id : decoded.items()) ids.push_back(id.stringValue());
    return ids;
}

Reply addToCart(Request& q) {
    std::string id = q.text("goodsid");
    kit::Value family = GoodsLookup(q.catalogue()).family(id);
    if (family.isNil()) return Reply::failure(400, kNoGoods);
    std::vector<std::string> chosen = chosenValues(q);
    // With no chosen values the asked id picks the variant; with choices the id is ignored and
    // bestVariant matches them, which also covers an id that names no variant.
    kit::Value variant = chosen.empty() ? GoodsLookup::variant(family, id) : kit::Value();
    if (variant.isNil()) variant = GoodsLookup::bestVariant(family, chosen);
    kit::Value record = kit::Value::dictionary({
        {"goods_commonid", family["goods_commonid"].stringValue()},
        {"goods_id", variant["goods_id"].stringValue()},
        {"goods_image", family["goods_image"].stringValue()},
        {"goods_name", family["goods_name"].stringValue()},
        {"goods_price", variant["goods_price"].stringValue()},
        {"goods_storage", variant["goods_storage"].stringValue()},
        {"goods_limit", family["goods_limit"].isNil() ? kit::Value("0") : family["goods_limit"]},
        {"goods_spec", GoodsLookup::chosenSpec(family, variant)},
        {"speclist", family["speclist"].isArray() ? family["speclist"].copy() : kit::Value::array()},
    });
    return Reply::success().list(q.expandImages(record));
}

}  // namespace

void registerGoodsActions(Registry& registry) {
    // Detail and comments are cached until the data changes; addToCart is registered without
    // caching.
    registry.addAction("goods.getGoodDetail", goodDetail, Access::Anyone, Caching::UntilDataChanges);
    registry.addAction("goods.getGoodsComment", goodsComment, Access::Anyone, Caching::UntilDataChanges);
    registry.addAction("goods.addToCart", addToCart);
}

}  // namespace shop
