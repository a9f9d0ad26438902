/*
 * Mirrors the catalogue's goods, stores and videos in temporary SQL tables so that list actions
 * can filter, sort and page with bound values. Each call to ensure runs the CREATE statements,
 * which are harmless when the tables exist, and fills all three tables only when index_goods is
 * empty. The fill methods are private and run only through ensure. containsPattern prepares text
 * for LIKE clauses that declare ESCAPE '\'.
 */
#include "shopserver/actions/CatalogueIndex.h"

#include "shopserver/Catalogue.h"
#include "shopserver/Database.h"

namespace shop {

namespace {

// `position` keeps the seed's order, the default order and every sort's last tie-break, so pages
// never overlap nor skip a goods.
constexpr const char* kTables = R"SQL(
CREATE TEMP TABLE IF NOT EXISTS index_goods (
    position INTEGER PRIMARY KEY,
    goods_commonid TEXT NOT NULL,
    goods_id TEXT NOT NULL,
    goods_name TEXT NOT NULL,
    goods_image TEXT NOT NULL,
    goods_price TEXT NOT NULL,
    goods_marketprice TEXT NOT NULL,
    goods_meal TEXT NOT NULL,
    goods_stock INTEGER NOT NULL,
    gc_id TEXT NOT NULL,
    gc_sub_id TEXT NOT NULL,
    store_id TEXT NOT NULL,
    brand_id TEXT NOT NULL,
    brand_name TEXT NOT NULL,
    price REAL NOT NULL,
    discount REAL NOT NULL,
    sales INTEGER NOT NULL,
    added TEXT NOT NULL
);
CREATE TEMP TABLE IF NOT EXISTS index_goods_values (
    goods_commonid TEXT NOT NULL,
    zid TEXT NOT NULL,
    PRIMARY KEY (goods_commonid, zid)
);
CREATE TEMP TABLE IF NOT EXISTS index_stores (
    position INTEGER PRIMARY KEY,
    store_id TEXT NOT NULL,
    store_name TEXT NOT NULL,
    store_avatar TEXT NOT NULL,
    area_info TEXT NOT NULL,
    store_collect TEXT NOT NULL
);
CREATE TEMP TABLE IF NOT EXISTS index_videos (
    position INTEGER PRIMARY KEY,
    video_id TEXT NOT NULL,
    video_name TEXT NOT NULL,
    video_image TEXT NOT NULL
);
)SQL";

// Negative storage counts as zero, so variants with 5, -3 and 2 give 7, not 4.
long long totalStock(const kit::Value& goods) {
    long long stock = 0;
    for (const kit::Value& variant : goods["variants"].items()) stock += std::max(0LL, variant["goods_storage"].integerValue());
    return stock;
}

// Price over market price: the smaller, the deeper the discount; 1 without a market price.
double discountOf(const kit::Value& goods) {
    // For example, price 80 over market price 100 gives 0.8. A missing or zero market price gives
    // 1.0, which sorts as no discount.
    double market = goods["goods_marketprice"].doubleValue();
    return market > 0 ? goods["goods_price"].doubleValue() / market : 1.0;
}

}  // namespace

void CatalogueIndex::ensure(Database& db, const Catalogue& catalogue) {
    db.exec(kTables);
    // Only index_goods is probed, and a row there is taken to mean that all three tables are
    // already filled on this connection.
    if (!db.queryOne("SELECT 1 AS filled FROM index_goods LIMIT 1").isNil()) return;
    db.transaction([&] {
        fillGoods(db, catalogue);
        fillStores(db, catalogue);
        fillVideos(db, catalogue);
    });
}

void CatalogueIndex::fillGoods(Database& db, const Catalogue& catalogue) {
    kit::Value all = catalogue.get("goods");
    for (const kit::Value& goods : all.items()) {
        std::string commonId = goods["goods_commonid"].stringValue();
        kit::Value brand = catalogue.find("brands", "brand_id", goods["brand_id"].stringValue());
        // position is left out, so the INTEGER PRIMARY KEY numbers rows in catalogue order.
        // goods_id is the first variant's id. The price is stored twice, as text for display and
        // as REAL for sorting.
        db.run("INSERT INTO index_goods (goods_commonid, goods_id, goods_name, goods_image, goods_price, "
               "goods_marketprice, goods_meal, goods_stock, gc_id, gc_sub_id, store_id, brand_id, brand_name, price, discount, "
               "sales, added) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
               {commonId, goods["variants"][0]["goods_id"].stringValue(), goods["goods_name"].stringValue(),
                goods["goods_image"].stringValue(), goods["goods_price"].stringValue(),
                goods["goods_marketprice"].stringValue(), goods["goods_meal"].stringValue(), totalStock(goods),
                goods["gc_id"].stringValue(), goods["gc_sub_id"].stringValue(), goods["store_id"].stringValue(), goods["brand_id"].stringValue(),
                brand["brand_name"].stringValue(), goods["goods_price"].doubleValue(), discountOf(goods),
                goods["goods_salenum"].integerValue(), goods["goods_addtime"].stringValue()});
        // The composite primary key with INSERT OR IGNORE keeps each goods and value pair once,
        // even when a goods lists a value twice.
        for (const kit::Value& zid : goods["attr_values"].items()) {
            db.run("INSERT OR IGNORE INTO index_goods_values (goods_commonid, zid) VALUES (?, ?)",
                   {commonId, zid.stringValue()});
        }
    }
}

void CatalogueIndex::fillStores(Database& db, const Catalogue& catalogue) {
    kit::Value stores = catalogue.get("stores");
    for (const kit::Value& store : stores.items()) {
        // The catalogue's field is named "areainfo"; the table column is named area_info.
        db.run("INSERT INTO index_stores (store_id, store_name, store_avatar, area_info, store_collect) "
               "VALUES (?, ?, ?, ?, ?)",
               {store["store_id"].stringValue(), store["store_name"].stringValue(), store["store_avatar"].stringValue(),
                store["areainfo"].stringValue(), store["store_collect"].stringValue()});
    }
}

void CatalogueIndex::fillVideos(Database& db, const Catalogue& catalogue) {
    kit::Value videos = catalogue.get("videos");
    for (const kit::Value& video : videos.items()) {
        // Videos take their position from the same automatic numbering, so seed order is kept for
        // paging.
        db.run("INSERT INTO index_videos (video_id, video_name, video_image) VALUES (?, ?, ?)",
               {video["video_id"].stringValue(), video["video_name"].stringValue(), video["video_image"].stringValue()});
    }
}

std::string CatalogueIndex::containsPattern(const std::string& text) {
    std::string pattern = "%";
    for (char c : text) {
        // The backslash itself is escaped as well, so under ESCAPE '\' every character matches
        // literally; for example, "50%_off" becomes "%50\%\_off%".
        if (c == '%' || c == '_' || c == '\\') pattern += '\\';
        pattern += c;
    }
    return pattern + "%";
}

}  // namespace shop
