// The home tabs' actions: home.index (the banner), home.getArtVideo (the feed, by page),
// message.getActivityList (the activities) and favorite.favAddOrRemove (a user's favourites, with
// the item's new count).

#include <optional>
#include <string>

#include "shopserver/Catalogue.h"
#include "shopserver/FavouriteStore.h"
#include "shopserver/Registry.h"
#include "shopserver/ShopServer.h"

namespace shop {

namespace {

// Ten entries per page: page 3 starts at feed index (3-1)*10 = 20. Entries whose item is missing
// are dropped, so a page can hold fewer than ten.
constexpr long long kFeedPageSize = 10;
// Bounds the requested page in both directions, so (page - 1) * kFeedPageSize stays far from
// overflow.
constexpr long long kMaxPage = 100000;
// Kind names for stores and activities, which have no category of their own to show.
constexpr const char* kStoreKindName = "店铺";
constexpr const char* kActivityKindName = "活动";

// Only type and value are copied, both as text; any other field of the entry is not passed on.
kit::Value link(const kit::Value& entry) {
    return kit::Value::dictionary({{"type", entry["type"].stringValue()}, {"value", entry["value"].stringValue()}});
}

// Finds the row of `collection` whose idKey equals the id's text and returns its nameKey field as
// text.
kit::Value nameOf(const Catalogue& catalogue, const char* collection, const char* idKey, const char* nameKey,
                  const kit::Value& id) {
    return catalogue.find(collection, idKey, id.stringValue())[nameKey].stringValue();
}

// The picture, the two title parts and the favourite fields of one feed entry; nil when the
// catalogue has no such item.
struct FeedItem {
    std::string image;
    // kindName fills the record's gc_name and name its nc_name.
    std::string kindName;
    std::string name;
};

// Each item reader looks up one collection by its id column; an absent row gives nullopt, and
// feedRecord then drops the entry.
std::optional<FeedItem> articleItem(const Catalogue& catalogue, const std::string& id) {
    kit::Value article = catalogue.find("articles", "article_id", id);
    if (article.isAbsent()) return std::nullopt;
    return FeedItem{article["article_image"].stringValue(), article["gc_name"].stringValue(),
                    article["article_title"].stringValue()};
}

std::optional<FeedItem> videoItem(const Catalogue& catalogue, const std::string& id) {
    kit::Value video = catalogue.find("videos", "video_id", id);
    if (video.isAbsent()) return std::nullopt;
    // A video's kind name comes from its video category via vc_id, while an article carries its
    // own gc_name.
    return FeedItem{video["video_image"].stringValue(),
                    nameOf(catalogue, "video_categories", "vc_id", "vc_name", video["vc_id"]).stringValue(),
                    video["video_name"].stringValue()};
}

std::optional<FeedItem> goodsItem(const Catalogue& catalogue, const std::string& id) {
    kit::Value goods = catalogue.find("goods", "goods_commonid", id);
    if (goods.isAbsent()) return std::nullopt;
    return FeedItem{goods["goods_image"].stringValue(),
                    nameOf(catalogue, "categories", "gc_id", "gc_name", goods["gc_id"]).stringValue(),
                    goods["goods_name"].stringValue()};
}

std::optional<FeedItem> storeItem(const Catalogue& catalogue, const std::string& id) {
    kit::Value store = catalogue.find("stores", "store_id", id);
    if (store.isAbsent()) return std::nullopt;
    // A store shows its banner as the picture.
    return FeedItem{store["store_banner"].stringValue(), kStoreKindName, store["store_name"].stringValue()};
}

std::optional<FeedItem> activityItem(const Catalogue& catalogue, const std::string& id) {
    kit::Value activity = catalogue.find("activities", "special_id", id);
    if (activity.isAbsent()) return std::nullopt;
    return FeedItem{activity["image"].stringValue(), kActivityKindName, activity["special_title"].stringValue()};
}

// A page address names its activity in `special_id=`; its row shows that activity's picture.
std::optional<FeedItem> urlItem(const Catalogue& catalogue, const std::string& address) {
    // The id is the text after "special_id=" up to the next '&': "index.php?c=x&special_id=7&a=b"
    // gives "7". An address without the key gives nullopt.
    static const std::string kKey = "special_id=";
    std::size_t at = address.find(kKey);
    if (at == std::string::npos) return std::nullopt;
    std::string id = address.substr(at + kKey.size());
    id = id.substr(0, id.find('&'));
    return activityItem(catalogue, id);
}

// An unknown type gives nullopt, so its entry is left out of the feed.
std::optional<FeedItem> feedItem(const Catalogue& catalogue, const std::string& type, const std::string& value) {
    if (type == "article") return articleItem(catalogue, value);
    if (type == "video") return videoItem(catalogue, value);
    if (type == "goods") return goodsItem(catalogue, value);
    if (type == "store") return storeItem(catalogue, value);
    if (type == "activity") return activityItem(catalogue, value);
    if (type == "url") return urlItem(catalogue, value);
    return std::nullopt;
}

// A relative page address ("index.php?c=...") is made absolute on this server.
std::string absoluteAddress(const Request& request, const std::string& address) {
    // An address containing "://" is kept as it is; any other gets the server's base address with
    // one leading '/' removed first.
    if (address.find("://") != std::string::npos) return address;
    std::string base = const_cast<Request&>(request).server().baseAddress();
    return base + (address.starts_with('/') ? address.substr(1) : address);
}

// Returns the default Value when the entry's item is missing; homeArtVideo skips such records.
kit::Value feedRecord(Request& request, FavouriteStore& favourites, const kit::Value& entry) {
    std::string type = entry["type"].stringValue();
    std::string value = entry["value"].stringValue();
    std::optional<FeedItem> item = feedItem(request.catalogue(), type, value);
    if (!item) return {};
    kit::Value route = link(entry);
    // Only url links are rewritten to absolute addresses; the lookups above used the original
    // text.
    if (type == "url") route.set("value", absoluteAddress(request, value));
    long long count = 0;
    bool favourite = false;
    // Only types with a favourite kind get a count and a fav flag; the rest report "0" for both.
    if (std::optional<int> kind = FavouriteStore::kindOfRoute(type)) {
        count = favourites.count(*kind, value);
        // The flag is set only for a signed-in user; hasUser is tested before userId is
        // dereferenced.
        favourite = request.hasUser() && favourites.isFavourite(*request.userId(), *kind, value);
    }
    return kit::Value::dictionary({{"image", request.imageUrl(item->image)},
                                   {"gc_name", item->kindName},
                                   {"nc_name", item->name},
                                   {"link", route},
                                   {"nc_collect", std::to_string(count)},
                                   {"fav", favourite ? "1" : "0"}});
}

Reply homeIndex(Request& request) {
    kit::Value seed = request.catalogue().get("banners");
    kit::Value banners = kit::Value::array();
    for (const kit::Value& banner : seed.items()) {
        banners.append(kit::Value::dictionary(
            {{"image", request.imageUrl(banner["image"].stringValue())}, {"link", link(banner["link"])}}));
    }
    return Reply::success().list(kit::Value::dictionary({{"banner", banners}}));
}

// Pages count from 1; a page past the end is empty. A page below 1 is read as 1.
Reply homeArtVideo(Request& request) {
    // The page is read within ±kMaxPage, defaulting to 1, then raised to at least 1: "0" or "-5"
    // both give page 1.
    long long page = std::max(1LL, request.integer("page", -kMaxPage, kMaxPage, 1));
    kit::Value seed = request.catalogue().get("home")["feed"];
    const kit::Value::ArrayStorage& feed = seed.items();
    // One FavouriteStore serves every entry of the page.
    FavouriteStore favourites(request.db(), request.catalogue());
    kit::Value list = kit::Value::array();
    long long first = (page - 1) * kFeedPageSize;
    // All the page's lookups run within a single db.reading call.
    request.db().reading([&] {
        // Stops at the page's end or the feed's end, so a page past the end comes back empty.
        for (long long i = first; i < first + kFeedPageSize && i < static_cast<long long>(feed.size()); ++i) {
            kit::Value record = feedRecord(request, favourites, feed[static_cast<std::size_t>(i)]);
            if (!record.isAbsent()) list.append(record);
        }
    });
    return Reply::success().list(list);
}

Reply activityList(Request& request) {
    kit::Value seed = request.catalogue().get("activities");
    kit::Value activities = kit::Value::array();
    for (const kit::Value& activity : seed.items()) {
        kit::Value record = kit::Value::dictionary();
        // Four fields are copied as text; the picture alone is turned into an image URL.
        for (const char* key : {"special_id", "special_title", "special_desc", "time"}) {
            record.set(key, activity[key].stringValue());
        }
        record.set("image", request.imageUrl(activity["image"].stringValue()));
        activities.append(record);
    }
    return Reply::success().list(kit::Value::dictionary({{"actlist", activities}}));
}

// am "1" adds, "2" removes; the answer's `count` is the item's count afterwards.
Reply favouriteAddOrRemove(Request& request) {
    // The type must map to a favourite kind and am must be "1" or "2", else the request fails with
    // 400.
    std::optional<int> kind = FavouriteStore::kindOf(request.text("type"));
    std::string am = request.text("am");
    if (!kind || (am != "1" && am != "2")) return Reply::failure(400, "参数错误");
    FavouriteStore favourites(request.db(), request.catalogue());
    // Resolves the client's id to the stored item's id; an unknown item fails with 404 before
    // anything changes.
    std::optional<std::string> found = favourites.itemId(*kind, request.text("id"));
    if (!found) return Reply::failure(404, "收藏的内容不存在");
    const std::string& id = *found;
    if (am == "1") {
        // The action is registered UserOnly below, which the dereference of userId relies on.
        favourites.add(*request.userId(), *kind, id);
    } else {
        favourites.remove(*request.userId(), *kind, id);
    }
    // The count is read after the change, so it includes this add or remove.
    return Reply::success().set("count", std::to_string(favourites.count(*kind, id)));
}

}  // namespace

void registerHomeActions(Registry& registry) {
    // The banner and the feed are registered as cacheable until the data changes; the activity
    // list takes the registry's defaults.
    registry.addAction("home.index", homeIndex, Access::Anyone, Caching::UntilDataChanges);
    registry.addAction("home.getArtVideo", homeArtVideo, Access::Anyone, Caching::UntilDataChanges);
    registry.addAction("message.getActivityList", activityList);
    registry.addAction("favorite.favAddOrRemove", favouriteAddOrRemove, Access::UserOnly);
}

}  // namespace shop
