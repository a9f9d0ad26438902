// The article page's action: home.getArticleDetail (one magazine article with its goods, each with
// its prices, advert text, comment count, favourite count and the user's favourite marks). The
// article's own favourite goes through favorite.favAddOrRemove with the article kind.

#include <string>

#include "shopserver/Catalogue.h"
#include "shopserver/FavouriteStore.h"
#include "shopserver/Registry.h"
#include "shopserver/ShopServer.h"

namespace shop {

namespace {

// FavouriteStore keys favourites by kind, and these kinds must match the ones the favourite
// actions store for goods and for articles, or the marks and counts read as empty.
constexpr int kGoodsKind = 1;
constexpr int kArticleKind = 4;

// A guest has no favourites, so the store is only queried when the request has a user.
bool isFavourite(Request& request, FavouriteStore& favourites, int kind, const std::string& id) {
    return request.hasUser() && favourites.isFavourite(*request.userId(), kind, id);
}

// Scans every comment in the catalogue on each call, so building a page costs the number of
// comments times the article's goods; goods with no comments give 0.
long long commentCount(const Request& request, const std::string& goodsId) {
    long long count = 0;
    for (const kit::Value& comment : request.catalogue().get("comments").items()) {
        if (comment["goods_commonid"].stringValue() == goodsId) ++count;
    }
    return count;
}

// Prices stay as the catalogue's text; the counts become decimal text and the user's mark becomes
// "1" or "0".
kit::Value goodsRecord(Request& request, FavouriteStore& favourites, const kit::Value& goods) {
    std::string id = goods["goods_commonid"].stringValue();
    return kit::Value::dictionary(
        {{"goods_id", id},
         {"goods_name", goods["goods_name"].stringValue()},
         {"goods_adv", goods["goods_adv"].stringValue()},
         {"goods_image", request.imageUrl(goods["goods_image"].stringValue())},
         {"goods_price", goods["goods_price"].stringValue()},
         {"goods_marketprice", goods["goods_marketprice"].stringValue()},
         {"comment_num", std::to_string(commentCount(request, id))},
         {"goods_collect", std::to_string(favourites.count(kGoodsKind, id))},
         {"fav_goods", isFavourite(request, favourites, kGoodsKind, id) ? "1" : "0"}});
}

// The text paragraphs of the article, one a line (its pictures are not part of the summary).
std::string articleText(const kit::Value& article) {
    std::string text;
    for (const kit::Value& part : article["article_content"].items()) {
        if (!part.isText()) continue;
        // The newline goes only between paragraphs, so there is none at either end; an article
        // with no text parts gives "".
        if (!text.empty()) text += "\n";
        text += part.stringValue();
    }
    return text;
}

Reply articleDetail(Request& request) {
    // A missing or unknown id is answered with 400 before any favourite lookup is made.
    kit::Value article = request.catalogue().find("articles", "article_id", request.text("id"));
    if (article.isAbsent()) return Reply::failure(400, "文章不存在或已下架");
    FavouriteStore favourites(request.db(), request.catalogue());
    kit::Value goodlist = kit::Value::array();
    // Goods keep the article's order; ids no longer in the catalogue are dropped rather than
    // failing the page.
    for (const kit::Value& id : article["goods_ids"].items()) {
        kit::Value goods = request.catalogue().find("goods", "goods_commonid", id.stringValue());
        if (!goods.isAbsent()) goodlist.append(goodsRecord(request, favourites, goods));
    }
    std::string articleId = article["article_id"].stringValue();
    // The reply's list is this one dictionary, not an array, and it renames the article fields to
    // the nc_ names.
    return Reply::success().list(kit::Value::dictionary(
        {{"nc_id", articleId},
         {"nc_image", request.imageUrl(article["article_image"].stringValue())},
         {"gc_name", article["gc_name"].stringValue()},
         {"nc_name", article["article_title"].stringValue()},
         {"nc_desc", articleText(article)},
         {"fav_article", isFavourite(request, favourites, kArticleKind, articleId) ? "1" : "0"},
         {"goodlist", goodlist}}));
}

}  // namespace

// Registered without an access option, so guests reach it and get "0" for every favourite mark.
void registerArticleActions(Registry& registry) { registry.addAction("home.getArticleDetail", articleDetail); }

}  // namespace shop
