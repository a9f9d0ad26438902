// The search and list actions: goods.getAllChoose answers a page of goods (cate "1": a keyword or
// a category, sorted and filtered) or of stores (cate "3") matching a keyword (videos, cate "2", are
// answered by the video actions); search.getHotKeyword the hot keywords of one kind.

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

constexpr long long kMaxPage = 100000;
constexpr int kStoreKind = 2;

long long requestedPage(const Request& q) { return std::clamp(q.param("page").integerValue(), 1LL, kMaxPage); }

kit::Value goodsPage(Request& q) {
    GoodsQuery query(q);
    kit::Value list = kit::Value::array();
    if (!query.searches()) return list;
    kit::Value rows = query.page(q.db(), requestedPage(q));
    for (const kit::Value& row : rows.items()) list.append(GoodsQuery::record(q, row));
    return list;
}

// A page of stores or videos whose name holds the keyword, in seed order; an empty keyword finds nothing.
kit::Value namedPage(Request& q, const std::string& columns, const std::string& table, const std::string& nameColumn,
                     const char* imageColumn) {
    kit::Value list = kit::Value::array();
    std::string keyword = q.text("keyword");
    if (keyword.empty()) return list;
    long long offset = (requestedPage(q) - 1) * GoodsQuery::kPageSize;
    kit::Value rows = q.db().query("SELECT " + columns + " FROM " + table + " WHERE " + nameColumn +
                                       " LIKE ? ESCAPE '\\' ORDER BY position LIMIT ? OFFSET ?",
                                   {CatalogueIndex::containsPattern(keyword), GoodsQuery::kPageSize, offset});
    for (const kit::Value& row : rows.items()) {
        kit::Value record = row.copy();
        record.set(imageColumn, q.imageUrl(row[imageColumn].text()));
        list.append(record);
    }
    return list;
}

// A store's follower count moves with every follow, so it is read from the favourites.
void withFollowerCounts(Request& q, kit::Value& stores) {
    FavouriteStore favourites(q.db(), q.catalogue());
    for (kit::Value store : stores.items()) {  // shares the record with the list
        store.set("store_collect", std::to_string(favourites.count(kStoreKind, store["store_id"].stringValue())));
    }
}

Reply allChoose(Request& q) {
    CatalogueIndex::ensure(q.db(), q.catalogue());
    std::string cate = q.text("cate");
    if (cate == "3") {
        kit::Value stores = namedPage(q, "store_id, store_name, store_avatar, area_info", "index_stores", "store_name",
                                      "store_avatar");
        withFollowerCounts(q, stores);
        return Reply::success().list(stores);
    }
    return Reply::success().list(goodsPage(q));
}

Reply hotKeyword(Request& q) {
    kit::Value list = kit::Value::array();
    kit::Value keywords = q.catalogue().get("hot_keywords")[q.text("type")];
    for (const kit::Value& keyword : keywords.items()) {
        if (keyword.isText()) list.append(keyword);
    }
    return Reply::success().list(list);
}

}  // namespace

void registerChooseActions(Registry& registry) {
    registry.addAction("goods.getAllChoose", allChoose);
    registry.addAction("search.getHotKeyword", hotKeyword);
}

}  // namespace shop
