/*
 * Builds one map from keys such as "goods-9" or "banner-2" to captions, filled from the
 * catalogue's collections at construction, and answers forStem by parsing a picture's stem into
 * such a key. The fill order matters: comment photos copy the captions of goods, and banners copy
 * the caption of whatever they link to, so both run after those records are in the map.
 */
#include "shopserver/PictureCaptions.h"

#include <regex>

#include "shopserver/Catalogue.h"

namespace shop {

namespace {

// One hue per category of the seed, spread round the colour wheel.
int hueOfCategory(const std::string& categoryId) {
    // Ten hues, picked by the category id minus one, modulo ten: "3" gives index 2, hue 140, and
    // "11" wraps to 350 like "1"; an id of zero, below zero or not a number (atoi gives 0) falls
    // to index 0.
    static const int hues[] = {350, 25, 140, 200, 265, 45, 170, 300, 95, 225};
    int id = std::atoi(categoryId.c_str());
    return hues[(id > 0 ? id - 1 : 0) % 10];
}

// Records of one kind told apart by colour: ids step round the wheel by a prime number of degrees.
int hueOfId(const std::string& id, int start) { return (start + std::atoi(id.c_str()) * 47) % 360; }

// What a record's further picture shows, from the rest of its name: "-2" (gallery), "-desc-1" (the
// description's pictures), "-1" of a comment (a buyer's photo).
void nameView(PictureCaption& caption, std::string_view rest) {
    // "-2" matches with group 1 unmatched, while "-desc-3" or "-detail-3" set group 1 with 3 in
    // group 2; any other rest leaves the caption at view 0.
    static const std::regex numbered(R"(^-(?:(desc|detail)-)?([0-9]+)$)");
    std::match_results<std::string_view::const_iterator> match;
    if (!std::regex_match(rest.begin(), rest.end(), match, numbered)) return;
    int number = std::atoi(match[2].str().c_str());
    if (match[1].matched) {
        // Description pictures count from 11: "-desc-1" gives view 11 and the name "详情 1".
        caption.view = 10 + number;
        caption.viewName = "详情 " + match[2].str();
    } else {
        caption.view = number;
        static const char* const sides[] = {"正面", "侧面", "细节", "包装", "实拍"};
        // Gallery names cycle through five sides: "-2" gives "侧面", and "-6" wraps back to "正面", as
        // does "-0".
        caption.viewName = sides[(number > 0 ? number - 1 : 0) % 5];
    }
}

}  // namespace

PictureCaptions::PictureCaptions(const Catalogue& catalogue) {
    addGoods(catalogue);
    addStores(catalogue);
    addNamed(catalogue, "activities", "activity", "special_id", "special_title", "活动", 10);
    addNamed(catalogue, "articles", "article", "article_id", "article_title", "文章", 185);
    addNamed(catalogue, "videos", "video", "video_id", "video_name", "视频", 215, PictureStyle::Cover);
    addNamed(catalogue, "brands", "brand", "brand_id", "brand_name", "品牌", 280);
    // The hue 0 passed here is unused, because addNamed gives each category the same hueOfCategory
    // hue as its goods.
    addNamed(catalogue, "categories", "category", "gc_id", "gc_name", "分类", 0, PictureStyle::Scene);
    addCoupons(catalogue);
    addPeople(catalogue);
    addMessages(catalogue);
    addCommentPhotos(catalogue);
    addBanners(catalogue);
}

void PictureCaptions::addGoods(const Catalogue& catalogue) {
    for (const kit::Value& goods : catalogue.get("goods").items()) {
        std::string category = goods["gc_id"].stringValue();
        // When the category's name comes back empty, the kind is just "商品". The hue follows the
        // category id, so goods of one category share a colour.
        std::string categoryName = catalogue.find("categories", "gc_id", category)["gc_name"].stringValue();
        _byKey["goods-" + goods["goods_commonid"].stringValue()] =
            PictureCaption{goods["goods_name"].stringValue(), categoryName.empty() ? "商品" : "商品 · " + categoryName,
                           hueOfCategory(category)};
    }
}

void PictureCaptions::addStores(const Catalogue& catalogue) {
    for (const kit::Value& store : catalogue.get("stores").items()) {
        std::string id = store["store_id"].stringValue();
        // Stores start at 20 degrees and step 47 per id: store "3" gets (20 + 141) % 360 = 161.
        _byKey["store-" + id] = PictureCaption{store["store_name"].stringValue(), "店铺 · " + store["areainfo"].stringValue(),
                                               hueOfId(id, 20), PictureStyle::Mark};
    }
}

void PictureCaptions::addCoupons(const Catalogue& catalogue) {
    for (const kit::Value& coupon : catalogue.get("coupons").items()) {
        // The title is the price after "¥". The coupon's own title goes in kind, which drawCoupon
        // prints as the name beside the value.
        PictureCaption caption{"¥" + coupon["coupon_price"].stringValue(), coupon["coupon_title"].stringValue(), 8,
                               PictureStyle::Coupon};
        caption.detail = coupon["coupon_desc"].stringValue();
        _byKey["coupon-" + coupon["coupon_id"].stringValue()] = caption;
    }
}

// The people of the comments: one face each, told apart by colour.
void PictureCaptions::addPeople(const Catalogue& catalogue) {
    // The number between "avatar-" and "_" keys the face. When several comments share one avatar,
    // the last one's name stays.
    static const std::regex numbered(R"(avatar-([0-9]+)_)");
    for (const kit::Value& comment : catalogue.get("comments").items()) {
        std::string avatar = comment["avatar"].stringValue();
        std::smatch match;
        if (!std::regex_search(avatar, match, numbered)) continue;
        _byKey["avatar-" + match[1].str()] =
            PictureCaption{comment["name"].stringValue(), "买家", hueOfId(match[1].str(), 0), PictureStyle::Portrait};
    }
}

void PictureCaptions::addMessages(const Catalogue& catalogue) {
    const kit::Value messages = catalogue.get("messages");
    // Keyed by message type and coloured by position from 1: the first gets (150 + 47) % 360 =
    // 197. A repeated type keeps the last message.
    for (std::size_t i = 0; i < messages.count(); ++i) {
        _byKey["message-" + messages[i]["type"].stringValue()] =
            PictureCaption{messages[i]["title"].stringValue(), "消息", hueOfId(std::to_string(i + 1), 150), PictureStyle::Mark};
    }
}

// A buyer's photo shows the goods the comment is about, as the buyer took it.
void PictureCaptions::addCommentPhotos(const Catalogue& catalogue) {
    for (const kit::Value& comment : catalogue.get("comments").items()) {
        // A comment whose goods has no caption gets none. Otherwise the copy keeps the goods'
        // title, hue and layout.
        auto goods = _byKey.find("goods-" + comment["goods_commonid"].stringValue());
        if (goods == _byKey.end()) continue;
        PictureCaption caption = goods->second;
        caption.kind = "买家晒图";
        _byKey["comment-" + comment["geval_id"].stringValue()] = caption;
    }
}

void PictureCaptions::addNamed(const Catalogue& catalogue, const char* collection, const char* prefix,
                               const char* idKey, const char* titleKey, const char* kind, int hue, PictureStyle style) {
    for (const kit::Value& record : catalogue.get(collection).items()) {
        std::string title = record[titleKey].stringValue();
        if (title.empty()) continue;
        int own = std::string_view(collection) == "categories" ? hueOfCategory(record[idKey].stringValue()) : hue;
        // Keys join prefix and id, such as "activity-4", in the form forStem looks up.
        _byKey[std::string(prefix) + "-" + record[idKey].stringValue()] = PictureCaption{title, kind, own, style};
    }
}

// A banner shows what it leads to: the goods, store, video, coupon or activity itself.
void PictureCaptions::addBanners(const Catalogue& catalogue) {
    auto add = [&](const std::string& key, const kit::Value& link) {
        // The link's type and value form a key: type "goods" with value "9" copies "goods-9". A
        // link to nothing in the map adds no banner.
        if (auto caption = ofLink(link["type"].stringValue(), link["value"].stringValue())) _byKey[key] = *caption;
    };
    for (const kit::Value& banner : catalogue.get("banners").items()) add("banner-" + banner["banner_id"].stringValue(), banner["link"]);
    const kit::Value global = catalogue.get("globalpurchase")["gb_list"];
    // These banners carry no id, so they are numbered by position from 1, matching stems like
    // "global-banner-1".
    for (std::size_t i = 0; i < global.count(); ++i) add("global-banner-" + std::to_string(i + 1), global[i]["link"]);
}

std::optional<PictureCaption> PictureCaptions::ofLink(std::string_view type, const std::string& value) const {
    auto found = _byKey.find(std::string(type) + "-" + value);
    if (found == _byKey.end()) return std::nullopt;
    return found->second;
}

std::optional<PictureCaption> PictureCaptions::forStem(std::string_view stem) const {
    // "images/goods-9-1" splits into kind "goods", id "9" and rest "-1". The id may also be ship,
    // activity or kf. A stem of any other shape gets no caption.
    static const std::regex pattern(
        R"(^(?:images/)?(goods|store-banner|store|global-banner|banner|activity|article|video|brand|category-wide|category|coupon|avatar|comment|message)-([0-9]+|ship|activity|kf)(-.*)?$)");
    std::match_results<std::string_view::const_iterator> match;
    if (!std::regex_match(stem.begin(), stem.end(), match, pattern)) return std::nullopt;
    std::string kind = match[1].str();
    if (kind == "store-banner") kind = "store";
    if (kind == "category-wide") kind = "category";
    auto found = _byKey.find(kind + "-" + match[2].str());
    if (found == _byKey.end()) return std::nullopt;
    PictureCaption caption = found->second;
    if (match[3].matched) nameView(caption, std::string_view(&*match[3].first, static_cast<std::size_t>(match[3].length())));
    // A buyer's photos are unlike the shop's own pictures of the goods; the kind says whose they are.
    if (kind == "comment") {
        // "comment-5-2" gets view 2 from nameView and then 22, keeping its number apart from the
        // goods' own gallery pictures.
        caption.view += 20;
        // With the side name cleared, drawCard labels the picture with the kind "买家晒图" alone.
        caption.viewName.clear();
    }
    // A store's banner is wide and large: its name reads there, the mark is for its small avatar.
    if (match[1].str() == "store-banner") caption.style = PictureStyle::Card;
    return caption;
}

}  // namespace shop
