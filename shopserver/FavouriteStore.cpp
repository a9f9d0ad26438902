/*
 * Keeps users' favourites of four kinds of item, goods, stores, videos and articles, as rows of
 * the favourites table keyed by user, kind and item id. kindOf and kindOfRoute turn a request's
 * digit or route type into a kind from 1 to 4, which indexes kKinds; itemId maps an id to the
 * catalogue's own id for that kind. count adds the rows to a starting count read from the item's
 * catalogue record. recordOf, used by itemId, count and seedCount, throws std::out_of_range for a
 * kind outside 1 to 4.
 */
#include "shopserver/FavouriteStore.h"

#include <array>

#include "shopserver/Catalogue.h"
#include "shopserver/Database.h"
#include "shopserver/GoodsLookup.h"

namespace shop {

namespace {

constexpr int kGoods = 1;

struct KindRecord {
    const char* route;       // the route type of the kind
    const char* collection;  // the seed collection of its items
    const char* idKey;
    const char* countKey;    // the seed field the count starts from
};

// Indexed by kind - 1.
constexpr std::array<KindRecord, 4> kKinds = {{
    {"goods", "goods", "goods_commonid", "goods_collect"},
    {"store", "stores", "store_id", "store_collect"},
    {"video", "videos", "video_id", "video_collect"},
    {"article", "articles", "article_id", "article_collect"},
}};

// Kind 0 becomes the largest size_t after kind - 1 is cast, so at() throws for it too.
const KindRecord& recordOf(int kind) { return kKinds.at(static_cast<std::size_t>(kind - 1)); }

}  // namespace

std::optional<int> FavouriteStore::kindOf(std::string_view text) {
    // Only the single characters "1" to "4" pass: "01", "0" and "5" give nullopt.
    if (text.size() != 1 || text[0] < '1' || text[0] > '4') return std::nullopt;
    return text[0] - '0';
}

std::optional<int> FavouriteStore::kindOfRoute(std::string_view routeType) {
    for (std::size_t i = 0; i < kKinds.size(); ++i) {
        if (routeType == kKinds[i].route) return static_cast<int>(i + 1);
    }
    return std::nullopt;
}

std::optional<std::string> FavouriteStore::itemId(int kind, std::string_view id) const {
    const KindRecord& record = recordOf(kind);
    // The answer is read through the kind's id key of the item found, so for goods it is that
    // item's goods_commonid, which may differ from the id asked for.
    kit::Value item = kind == kGoods ? GoodsLookup(_catalogue).family(std::string(id))
                                     : _catalogue.find(record.collection, record.idKey, id);
    if (item.isAbsent()) return std::nullopt;
    return item[record.idKey].stringValue();
}

bool FavouriteStore::isFavourite(long long userId, int kind, std::string_view itemId) {
    return !_db.queryOne("SELECT 1 FROM favourites WHERE user_id = ? AND kind = ? AND item_id = ?",
                         {userId, kind, std::string(itemId)})
                .isAbsent();
}

void FavouriteStore::add(long long userId, int kind, std::string_view itemId) {
    // A row that would break a constraint is skipped without error.
    _db.run("INSERT OR IGNORE INTO favourites (user_id, kind, item_id) VALUES (?, ?, ?)",
            {userId, kind, std::string(itemId)});
}

void FavouriteStore::remove(long long userId, int kind, std::string_view itemId) {
    // Removing a favourite that is not there changes no row and raises no error.
    _db.run("DELETE FROM favourites WHERE user_id = ? AND kind = ? AND item_id = ?",
            {userId, kind, std::string(itemId)});
}

long long FavouriteStore::count(int kind, std::string_view itemId) {
    kit::Value row = _db.queryOne("SELECT COUNT(*) AS n FROM favourites WHERE kind = ? AND item_id = ?",
                                  {kind, std::string(itemId)});
    // A seed goods_collect of 12 and 3 rows of the table give 15.
    return seedCount(kind, itemId) + row["n"].integerValue();
}

long long FavouriteStore::seedCount(int kind, std::string_view itemId) const {
    const KindRecord& record = recordOf(kind);
    return _catalogue.find(record.collection, record.idKey, itemId)[record.countKey].integerValue();
}

}  // namespace shop
