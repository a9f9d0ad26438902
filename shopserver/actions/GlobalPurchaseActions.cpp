// The global-purchase shop: globalpurchase.index (banners and floors of goods by category),
// globalpurchase.getStoreList (one of four store lists with three goods per store) and
// globalpurchase.getStoreDetail (one store with its goods in floors by category). Follower
// counts and the caller's follow state come from the favourites, so a follow shows everywhere.

#include <algorithm>

#include "shopserver/Catalogue.h"
#include "shopserver/Database.h"
#include "shopserver/FavouriteStore.h"
#include "shopserver/Registry.h"
#include "shopserver/Request.h"
#include "shopserver/actions/CatalogueIndex.h"
#include "shopserver/actions/GoodsQuery.h"

namespace shop {

namespace {

// The store kind of the favourites table, used for both follower counts and follow state.
constexpr int kStoreKind = 2;
constexpr long long kStoresPerPage = 10;
// Clamping the page to this keeps (page - 1) * kStoresPerPage far from overflow.
constexpr long long kMaxPage = 100000;
constexpr long long kGoodsPerStoreRow = 3;

kit::Value goodsRows(Request& q, const std::string& column, const std::string& value, long long limit) {
    // The column is only ever "gc_id" or "store_id" from this file; the value and limit are bound,
    // and goods come in catalogue position order.
    return q.db().query("SELECT * FROM index_goods WHERE " + column + " = ? ORDER BY position LIMIT ?", {value, limit});
}

kit::Value goodsRecords(Request& q, const kit::Value& rows) {
    kit::Value records = kit::Value::array();
    for (const kit::Value& row : rows.items()) records.append(GoodsQuery::record(q, row));
    return records;
}

// The store as the store lists and the store page read it.
kit::Value storeEntry(Request& q, FavouriteStore& favourites, const kit::Value& store) {
    std::string id = store["store_id"].stringValue();
    // Only a signed-in caller can show as following; an anonymous one always gets "0".
    bool followed = q.hasUser() && favourites.isFavourite(*q.userId(), kStoreKind, id);
    return kit::Value::dictionary({
        {"store_id", id},
        {"store_name", store["store_name"].stringValue()},
        {"store_avatar", q.imageUrl(store["store_avatar"].stringValue())},
        {"store_area", store["areainfo"].stringValue()},
        {"store_collect", std::to_string(favourites.count(kStoreKind, id))},
        {"store_description", store["store_desc"].stringValue()},
        {"store_recommend", store["store_recommend"].stringValue()},
        {"store_live", store["store_live"].stringValue()},
        {"fav", followed ? "1" : "0"},
    });
}

// A floor: a category's title and goods; nil when the category has none of them.
kit::Value floorOf(Request& q, const kit::Value& category, const kit::Value& rows) {
    // An empty category yields no floor, so it is missing from both gclist and gdlist.
    if (rows.count() == 0) return {};
    return kit::Value::dictionary({{"gc_id", category["gc_id"].stringValue()},
                                   {"gc_name", category["gc_name"].stringValue()},
                                   {"goodlist", goodsRecords(q, rows)}});
}

// The floor bar's entries and the goods floors, entry i naming floor i.
kit::Value floorsReply(const kit::Value& floors) {
    kit::Value names = kit::Value::array();
    for (const kit::Value& floor : floors.items()) {
        // Names are taken from the finished floors, so entry i of gclist always matches floor i of
        // gdlist.
        names.append(kit::Value::dictionary({{"gc_id", floor["gc_id"]}, {"gc_name", floor["gc_name"]}}));
    }
    return kit::Value::dictionary({{"gclist", names}, {"gdlist", floors}});
}

Reply landing(Request& q) {
    CatalogueIndex::ensure(q.db(), q.catalogue());
    kit::Value seed = q.catalogue().get("globalpurchase");
    // A missing, zero or negative floor_size still shows one goods per floor.
    long long floorSize = std::max(1LL, seed["floor_size"].integerValue());
    kit::Value floors = kit::Value::array();
    // Floors follow the seed's order; ids the catalogue lacks and categories without goods are
    // skipped.
    for (const kit::Value& gcid : seed["floors"].items()) {
        kit::Value category = q.catalogue().find("categories", "gc_id", gcid.stringValue());
        if (category.isNil()) continue;
        kit::Value floor = floorOf(q, category, goodsRows(q, "gc_id", gcid.stringValue(), floorSize));
        if (!floor.isNil()) floors.append(floor);
    }
    kit::Value list = floorsReply(floors);
    // The banner list is added beside the floors, with its image paths expanded.
    list.set("gb_list", q.expandImages(seed["gb_list"]));
    return Reply::success().list(list);
}

bool belongsTo(const kit::Value& store, long long type) {
    // List 3 takes only boutique stores, list 4 only brand stores, lists 1 and 2 every store, and
    // any other type none.
    if (type == 3) return store["store_boutique"].boolValue();
    if (type == 4) return store["store_brand"].boolValue();
    return type == 1 || type == 2;
}

// The stores of list `type` in list order: 1 most followers first, 2 newest first, 3 boutique
// and 4 brand stores in the catalogue's order.
std::vector<kit::Value> storesOfType(FavouriteStore& favourites, const kit::Value& stores, long long type) {
    std::vector<kit::Value> chosen;
    for (const kit::Value& store : stores.items()) {
        if (belongsTo(store, type)) chosen.push_back(store);
    }
    // Each call counts the store's followers in the favourites afresh, so the order reflects
    // follows made so far.
    auto followers = [&](const kit::Value& store) { return favourites.count(kStoreKind, store["store_id"].stringValue()); };
    if (type == 1) {
        // Stable sorts keep catalogue order among stores with equal followers or equal add times.
        std::stable_sort(chosen.begin(), chosen.end(), [&](const kit::Value& a, const kit::Value& b) { return followers(a) > followers(b); });
    } else if (type == 2) {
        std::stable_sort(chosen.begin(), chosen.end(), [](const kit::Value& a, const kit::Value& b) {
            // Add times are compared as text, larger first.
            return a["store_addtime"].stringValue() > b["store_addtime"].stringValue();
        });
    }
    return chosen;
}

Reply storeList(Request& q) {
    long long type = q.param("type").integerValue();
    // Types outside 1 to 4 fail before the index is built.
    if (type < 1 || type > 4) return Reply::failure(400, "参数错误");
    CatalogueIndex::ensure(q.db(), q.catalogue());
    FavouriteStore favourites(q.db(), q.catalogue());
    std::vector<kit::Value> stores = storesOfType(favourites, q.catalogue().get("stores"), type);
    long long page = std::clamp(q.param("page").integerValue(), 1LL, kMaxPage);
    // For page 3, first is 20 and last is min(size, 30): with 25 stores that gives stores 20 to
    // 24, and a page past the end gives first equal to size and an empty list.
    auto first = static_cast<std::size_t>(std::min<long long>((page - 1) * kStoresPerPage, static_cast<long long>(stores.size())));
    auto last = std::min(stores.size(), first + static_cast<std::size_t>(kStoresPerPage));
    kit::Value list = kit::Value::array();
    for (std::size_t i = first; i < last; ++i) {
        kit::Value entry = storeEntry(q, favourites, stores[i]);
        // Each listed store carries its first three goods by position.
        kit::Value goods = goodsRecords(q, goodsRows(q, "store_id", entry["store_id"].stringValue(), kGoodsPerStoreRow));
        entry.set("gdlist", goods);
        list.append(entry);
    }
    return Reply::success().list(list);
}

Reply storeDetail(Request& q) {
    // The store must exist in the catalogue; the index is only built after this check.
    kit::Value store = q.catalogue().find("stores", "store_id", q.text("sid"));
    if (store.isNil()) return Reply::failure(404, "店铺不存在");
    CatalogueIndex::ensure(q.db(), q.catalogue());
    FavouriteStore favourites(q.db(), q.catalogue());
    std::string id = store["store_id"].stringValue();
    kit::Value floors = kit::Value::array();
    // Floors follow catalogue category order and hold only this store's goods of each category,
    // without a per-floor limit.
    for (const kit::Value& category : q.catalogue().get("categories").items()) {
        kit::Value rows = q.db().query("SELECT * FROM index_goods WHERE store_id = ? AND gc_id = ? ORDER BY position",
                                       {id, category["gc_id"].stringValue()});
        kit::Value floor = floorOf(q, category, rows);
        if (!floor.isNil()) floors.append(floor);
    }
    kit::Value list = floorsReply(floors);
    // stinfo is the same store entry that the store lists use, with follow state and follower
    // count.
    list.set("stinfo", storeEntry(q, favourites, store));
    return Reply::success().list(list);
}

}  // namespace

void registerGlobalPurchaseActions(Registry& registry) {
    registry.addAction("globalpurchase.index", landing);
    registry.addAction("globalpurchase.getStoreList", storeList);
    registry.addAction("globalpurchase.getStoreDetail", storeDetail);
}

}  // namespace shop
