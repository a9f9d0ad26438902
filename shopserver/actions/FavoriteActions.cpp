// A user's favourites as lists, newest first: favorite.getMyFav (goods, videos or articles, by
// `type` 1, 2 or 3) and favorite.getFavoriteStore (the stores the user follows). Each record has
// the fields of the grid cell or row that shows it, with today's follower count for a store.

#include <optional>
#include <string>

#include "shopserver/Catalogue.h"
#include "shopserver/Database.h"
#include "shopserver/FavouriteStore.h"
#include "shopserver/Registry.h"
#include "shopserver/ShopServer.h"
#include "shopserver/actions/CatalogueIndex.h"
#include "shopserver/actions/GoodsQuery.h"

namespace shop {

namespace {

// The kinds of the favourites table (goods 1, store 2, video 3, article 4).
constexpr int kGoodsKind = 1;
constexpr int kStoreKind = 2;
constexpr int kVideoKind = 3;
constexpr int kArticleKind = 4;

// The `type` of favorite.getMyFav: 1 goods, 2 videos, 3 articles.
std::optional<int> kindOfListType(const std::string& type) {
    if (type == "1") return kGoodsKind;
    if (type == "2") return kVideoKind;
    if (type == "3") return kArticleKind;
    return std::nullopt;
}

// The user's favourites of the kind, newest first (rows added in the same second in the order
// they were added), with what `joined` selects from them: fixed SQL, values bound.
kit::Value favouriteRows(Request& request, long long userId, int kind, const std::string& joined) {
    return request.db().query(
        "SELECT " + joined + " WHERE f.user_id = ? AND f.kind = ? ORDER BY f.added_at DESC, f.rowid DESC",
        {userId, kind});
}

kit::Value goodsList(Request& request, long long userId) {
    kit::Value rows = favouriteRows(request, userId, kGoodsKind,
                                    "g.* FROM favourites f JOIN index_goods g ON g.goods_commonid = f.item_id");
    kit::Value list = kit::Value::array();
    for (const kit::Value& row : rows.items()) list.append(GoodsQuery::record(request, row));
    return list;
}

kit::Value videoList(Request& request, long long userId) {
    kit::Value rows = favouriteRows(request, userId, kVideoKind,
                                    "v.video_id, v.video_name, v.video_image FROM favourites f "
                                    "JOIN index_videos v ON v.video_id = f.item_id");
    kit::Value list = kit::Value::array();
    for (const kit::Value& row : rows.items()) {
        list.append(kit::Value::dictionary({{"video_id", row["video_id"].stringValue()},
                                            {"video_name", row["video_name"].stringValue()},
                                            {"video_image", request.imageUrl(row["video_image"].stringValue())}}));
    }
    return list;
}

// An article row names its kind (the article's column) and then its title.
kit::Value articleList(Request& request, long long userId) {
    kit::Value rows = favouriteRows(request, userId, kArticleKind, "f.item_id FROM favourites f");
    kit::Value list = kit::Value::array();
    for (const kit::Value& row : rows.items()) {
        kit::Value article = request.catalogue().find("articles", "article_id", row["item_id"].stringValue());
        if (article.isAbsent()) continue;
        list.append(kit::Value::dictionary({{"nc_id", article["article_id"].stringValue()},
                                            {"nc_image", request.imageUrl(article["article_image"].stringValue())},
                                            {"hnc_name", article["gc_name"].stringValue()},
                                            {"nc_name", article["article_title"].stringValue()}}));
    }
    return list;
}

Reply myFavourites(Request& request) {
    std::optional<int> kind = kindOfListType(request.text("type"));
    if (!kind) return Reply::failure(400, "参数错误");
    CatalogueIndex::ensure(request.db(), request.catalogue());
    long long userId = *request.userId();
    if (*kind == kGoodsKind) return Reply::success().list(goodsList(request, userId));
    if (*kind == kVideoKind) return Reply::success().list(videoList(request, userId));
    return Reply::success().list(articleList(request, userId));
}

Reply favouriteStores(Request& request) {
    CatalogueIndex::ensure(request.db(), request.catalogue());
    kit::Value rows = favouriteRows(request, *request.userId(), kStoreKind,
                                    "s.store_id, s.store_name, s.store_avatar, s.area_info FROM favourites f "
                                    "JOIN index_stores s ON s.store_id = f.item_id");
    FavouriteStore favourites(request.db(), request.catalogue());
    kit::Value list = kit::Value::array();
    for (const kit::Value& row : rows.items()) {
        std::string id = row["store_id"].stringValue();
        list.append(kit::Value::dictionary({{"store_id", id},
                                            {"store_name", row["store_name"].stringValue()},
                                            {"store_avatar", request.imageUrl(row["store_avatar"].stringValue())},
                                            {"area_info", row["area_info"].stringValue()},
                                            {"store_collect", std::to_string(favourites.count(kStoreKind, id))}}));
    }
    return Reply::success().list(list);
}

}  // namespace

void registerFavoriteActions(Registry& registry) {
    registry.addAction("favorite.getMyFav", myFavourites, Access::UserOnly);
    registry.addAction("favorite.getFavoriteStore", favouriteStores, Access::UserOnly);
}

}  // namespace shop
