// The video actions: video.getVideoCate (the categories), video.getVideoList (a category's videos,
// by page), video.getVideoDetail (one video with its goods and their comments) and the video kind
// (`cate` "2") of goods.getAllChoose (videos whose name or description holds the keyword, by
// page). The route /vod/video.mp4?vid=NAME serves the video files the video cloud plays; the HTTP
// layer answers range requests on it.

#include <algorithm>
#include <optional>
#include <string>

#include "shopserver/Catalogue.h"
#include "shopserver/FavouriteStore.h"
#include "shopserver/Registry.h"
#include "shopserver/ShopServer.h"
#include "shopserver/actions/SeedVideo.h"

namespace shop {

namespace {

// The kind passed with the user and id to FavouriteStore::isFavourite: detailRecord asks with this
// video kind and goodsRecord with the goods kind, so one id is looked up separately for each.
constexpr long long kVideoPageSize = 6;
// The upper clamp also keeps (page - 1) * kVideoPageSize in pageOfVideos from overflowing when a
// huge page number is sent.
constexpr long long kLastPage = 100000;  // pages beyond it are empty anyway
constexpr int kVideoKind = 3;
constexpr int kGoodsKind = 1;

// Pages count from 1; a page below 1 or not a number is read as 1.
long long pageOf(const Request& request) { return std::clamp(request.param("page").integerValue(), 1LL, kLastPage); }

// The short record a list or search page shows; the stored image name becomes an address through
// request.imageUrl.
kit::Value listRecord(Request& request, const kit::Value& video) {
    return kit::Value::dictionary({{"video_id", video["video_id"].stringValue()},
                                   {"video_name", video["video_name"].stringValue()},
                                   {"video_image", request.imageUrl(video["video_image"].stringValue())}});
}

template <class Matches>
kit::Value pageOfVideos(Request& request, Matches matches) {
    // Index of the page's first match among all matches, in catalogue order: page 3 gives (3 - 1)
    // * 6 = 12, so matches 12 to 17 (from 0) are listed.
    long long first = (pageOf(request) - 1) * kVideoPageSize;
    long long seen = 0;
    kit::Value list = kit::Value::array();
    // The whole catalogue is walked even after the page is full, since only matches advance the
    // count; a page past the last match yields an empty array.
    for (const kit::Value& video : request.catalogue().get("videos").items()) {
        if (!matches(video)) continue;
        if (seen >= first && seen < first + kVideoPageSize) list.append(listRecord(request, video));
        ++seen;
    }
    return list;
}

// Every category in catalogue order, with only its id and name, in one list that is not paged.
Reply videoCategories(Request& request) {
    kit::Value list = kit::Value::array();
    for (const kit::Value& category : request.catalogue().get("video_categories").items()) {
        list.append(kit::Value::dictionary(
            {{"vc_id", category["vc_id"].stringValue()}, {"vc_name", category["vc_name"].stringValue()}}));
    }
    return Reply::success().list(list);
}

// An empty `cateid` lists every category.
Reply videoList(Request& request) {
    // Compared as text with each video's vc_id, so a cateid that names no category gives an empty
    // list, not a failure.
    std::string category = request.text("cateid");
    return Reply::success().list(pageOfVideos(request, [&](const kit::Value& video) {
        return category.empty() || video["vc_id"].stringValue() == category;
    }));
}

Reply videoSearch(Request& request) {
    std::string keyword = request.text("keyword");
    if (keyword.empty()) return Reply::success().list(kit::Value::array());  // an empty keyword does not search
    // A plain byte substring search, so case must match; a hit in either the name or the
    // description is enough.
    return Reply::success().list(pageOfVideos(request, [&](const kit::Value& video) {
        return video["video_name"].stringValue().find(keyword) != std::string::npos ||
               video["video_desc"].stringValue().find(keyword) != std::string::npos;
    }));
}

// Without a signed-in user the store is never asked and every flag reads "0".
bool isFavourite(Request& request, FavouriteStore& favourites, int kind, const std::string& id) {
    return request.hasUser() && favourites.isFavourite(*request.userId(), kind, id);
}

// The goods' common id is sent as goods_id, and its product_area as goods_tag.
kit::Value goodsRecord(Request& request, FavouriteStore& favourites, const kit::Value& goods) {
    std::string id = goods["goods_commonid"].stringValue();
    return kit::Value::dictionary({{"goods_id", id},
                                   {"goods_name", goods["goods_name"].stringValue()},
                                   {"goods_image", request.imageUrl(goods["goods_image"].stringValue())},
                                   {"goods_price", goods["goods_price"].stringValue()},
                                   {"goods_marketprice", goods["goods_marketprice"].stringValue()},
                                   {"goods_tag", goods["product_area"].stringValue()},
                                   {"fav_goods", isFavourite(request, favourites, kGoodsKind, id) ? "1" : "0"}});
}

// An id with no goods in the catalogue is skipped, so the list may be shorter than goods_ids but
// keeps its order.
kit::Value goodsOf(Request& request, const kit::Value& video) {
    kit::Value list = kit::Value::array();
    for (const kit::Value& id : video["goods_ids"].items()) {
        kit::Value goods = request.catalogue().find("goods", "goods_commonid", id.stringValue());
        if (!goods.isAbsent()) list.append(goods);
    }
    return list;
}

// A comment belongs to the video when its goods id is that of one of the video's goods; the goods
// list is scanned once per catalogue comment. Only five keys are copied, and each record's images
// are expanded.
kit::Value commentsOf(Request& request, const kit::Value& goodsList) {
    kit::Value comments = kit::Value::array();
    for (const kit::Value& comment : request.catalogue().get("comments").items()) {
        std::string goodsId = comment["goods_commonid"].stringValue();
        bool ofVideo = std::any_of(goodsList.items().begin(), goodsList.items().end(), [&](const kit::Value& goods) {
            return goods["goods_commonid"].stringValue() == goodsId;
        });
        if (!ofVideo) continue;
        kit::Value record = kit::Value::dictionary();
        for (const char* key : {"avatar", "name", "geval_content", "geval_addtime", "small_image"}) {
            record.set(key, comment[key]);
        }
        comments.append(request.expandImages(record));
    }
    return comments;
}

kit::Value detailRecord(Request& request, FavouriteStore& favourites, const kit::Value& video,
                        const kit::Value& goodsList) {
    std::string id = video["video_id"].stringValue();
    // With no goods, first is an absent Value, so the brand lookup and video_band_goods get its
    // empty id.
    const kit::Value& first = goodsList.count() > 0 ? goodsList[0] : kit::Value();
    kit::Value brand = request.catalogue().find("brands", "brand_id", first["brand_id"].stringValue());
    kit::Value record = kit::Value::dictionary(
        {{"video_id", id},
         {"video_name", video["video_name"].stringValue()},
         {"video_desc", video["video_desc"].stringValue()},
         {"video_image", video["video_image"].stringValue()},
         {"cate_name", request.catalogue().find("video_categories", "vc_id", video["vc_id"].stringValue())["vc_name"]
                           .stringValue()},
         {"smallimage", video["smallimage"]},
         {"bigimage", video["bigimage"]},
         {"video_content", video["video_content"].stringValue()},
         {"video_band_goods", first["goods_commonid"].stringValue()},
         {"fav_video", isFavourite(request, favourites, kVideoKind, id) ? "1" : "0"},
         {"comment", commentsOf(request, goodsList)}});
    // A brand entry is added only when the lookup found one, and it carries only brand_details.
    if (!brand.isAbsent()) record.set("brand", kit::Value::dictionary({{"brand_details", brand["brand_details"]}}));
    // expandImages runs on the whole record last, after commentsOf has already expanded each
    // comment.
    return request.expandImages(record);
}

Reply videoDetail(Request& request) {
    kit::Value video = request.catalogue().find("videos", "video_id", request.text("vid"));
    // An unknown vid is refused with status 400 before any favourite store is built.
    if (video.isAbsent()) return Reply::failure(400, "视频不存在或已下架");
    // One store answers both the goods flags in goodlist and the video's fav_video flag.
    FavouriteStore favourites(request.db(), request.catalogue());
    // goodsList keeps the catalogue rows, which commentsOf and the brand lookup need; goodlist
    // holds the reply's trimmed records of the same goods in the same order.
    kit::Value goodsList = goodsOf(request, video);
    kit::Value goodlist = kit::Value::array();
    for (const kit::Value& goods : goodsList.items()) goodlist.append(goodsRecord(request, favourites, goods));
    return Reply::success().list(detailRecord(request, favourites, video, goodsList)).set("goodlist", goodlist);
}

// Only the videos of the catalogue are served.
Reply videoFile(Request& request) {
    std::string name = request.text("vid");
    // The name must be the video_content of a catalogue video before SeedVideo is asked, so no
    // other name reaches it; an unknown name and a name without bytes both get 404.
    bool known = !request.catalogue().find("videos", "video_content", name).isAbsent();
    std::optional<std::string> bytes = known ? SeedVideo::bytes(name) : std::nullopt;
    if (!bytes) return Reply::raw(404, "text/plain; charset=utf-8", "没有这个视频");
    return Reply::raw(200, "video/mp4", std::move(*bytes));
}

}  // namespace

void registerVideoActions(Registry& registry) {
    registry.addAction("video.getVideoCate", videoCategories);
    registry.addAction("video.getVideoList", videoList);
    registry.addAction("video.getVideoDetail", videoDetail);
    // The search of other kinds belongs to the goods search: `cate` "2" is answered here, every
    // other one by the handler registered before (or refused when there is none).
    std::optional<Action> other = registry.action("goods.getAllChoose");
    registry.addAction("goods.getAllChoose", [other](Request& request) {
        if (request.text("cate") == "2") return videoSearch(request);
        if (other) return other->handler(request);
        return Reply::failure(400, "参数错误");
    });
    // A GET route rather than an action: the reply is the file's raw bytes, not a JSON record.
    registry.addRoute("GET", "/vod/video.mp4", videoFile);
}

}  // namespace shop
