// The search and list actions: goods.getAllChoose answers a page of goods (cate "1": a keyword or
// a category, sorted and filtered), of videos (cate "2") or of stores (cate "3") matching a
// keyword; search.getHotKeyword the hot keywords of one kind.

#include <algorithm>

#include "shopserver/Catalogue.h"
#include "shopserver/Database.h"
#include "shopserver/Registry.h"
#include "shopserver/Request.h"
#include "shopserver/actions/CatalogueIndex.h"
#include "shopserver/actions/GoodsQuery.h"

namespace shop {

namespace {

constexpr long long kMaxPage = 100000;

long long requestedPage(const Request& q) { return std::clamp(q.param("page").integerValue(), 1LL, kMaxPage); }

kit::Value goodsRecord(const Request& q, const kit::Value& row) {
    kit::Value record = kit::Value::dictionary({
        {"goods_id", row["goods_id"]},
        {"goods_name", row["goods_name"]},
        {"goods_image", q.imageUrl(row["goods_image"].text())},
        {"goods_price", row["goods_price"]},
        {"goods_marketprice", row["goods_marketprice"]},
        {"goods_stock", row["goods_stock"].stringValue()},
    });
    if (!row["goods_meal"].text().empty()) record.set("goods_meal", row["goods_meal"]);
    return record;
}

kit::Value goodsPage(Request& q) {
    GoodsQuery query(q);
    kit::Value list = kit::Value::array();
    if (!query.searches()) return list;
    kit::Value rows = query.page(q.db(), requestedPage(q));
    for (const kit::Value& row : rows.items()) list.append(goodsRecord(q, row));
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

Reply allChoose(Request& q) {
    CatalogueIndex::ensure(q.db(), q.catalogue());
    std::string cate = q.text("cate");
    if (cate == "2") {
        return Reply::success().list(namedPage(q, "video_id, video_name, video_image", "index_videos", "video_name", "video_image"));
    }
    if (cate == "3") {
        return Reply::success().list(namedPage(q, "store_id, store_name, store_avatar, area_info, store_collect",
                                               "index_stores", "store_name", "store_avatar"));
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
