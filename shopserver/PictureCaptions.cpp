#include "shopserver/PictureCaptions.h"

#include <regex>

#include "shopserver/Catalogue.h"

namespace shop {

namespace {

// One hue per category of the seed, spread round the colour wheel.
int hueOfCategory(const std::string& categoryId) {
    static const int hues[] = {350, 25, 140, 200, 265, 45, 170, 300, 95, 225};
    int id = std::atoi(categoryId.c_str());
    return hues[(id > 0 ? id - 1 : 0) % 10];
}

}  // namespace

PictureCaptions::PictureCaptions(const Catalogue& catalogue) {
    addGoods(catalogue);
    addStores(catalogue);
    addNamed(catalogue, "activities", "activity", "special_id", "special_title", "活动", 10);
    addNamed(catalogue, "articles", "article", "article_id", "article_title", "文章", 185);
    addNamed(catalogue, "videos", "video", "video_id", "video_name", "视频", 215);
    addNamed(catalogue, "brands", "brand", "brand_id", "brand_name", "品牌", 280);
    addNamed(catalogue, "categories", "category", "gc_id", "gc_name", "分类", 0);
    addBanners(catalogue);
}

void PictureCaptions::addGoods(const Catalogue& catalogue) {
    kit::Value categories = catalogue.get("categories");
    for (const kit::Value& goods : catalogue.get("goods").items()) {
        std::string category = goods["gc_id"].stringValue();
        std::string categoryName = catalogue.find("categories", "gc_id", category)["gc_name"].stringValue();
        _byKey["goods-" + goods["goods_commonid"].stringValue()] =
            PictureCaption{goods["goods_name"].stringValue(), categoryName.empty() ? "商品" : "商品 · " + categoryName,
                           hueOfCategory(category)};
    }
}

void PictureCaptions::addStores(const Catalogue& catalogue) {
    for (const kit::Value& store : catalogue.get("stores").items()) {
        _byKey["store-" + store["store_id"].stringValue()] =
            PictureCaption{store["store_name"].stringValue(), "店铺 · " + store["areainfo"].stringValue(), 30};
    }
}

void PictureCaptions::addNamed(const Catalogue& catalogue, const char* collection, const char* prefix,
                               const char* idKey, const char* titleKey, const char* kind, int hue) {
    for (const kit::Value& record : catalogue.get(collection).items()) {
        std::string title = record[titleKey].stringValue();
        if (title.empty()) continue;
        int own = std::string_view(collection) == "categories" ? hueOfCategory(record[idKey].stringValue()) : hue;
        _byKey[std::string(prefix) + "-" + record[idKey].stringValue()] = PictureCaption{title, kind, own};
    }
}

// A banner shows what it leads to: the goods, store or activity itself.
void PictureCaptions::addBanners(const Catalogue& catalogue) {
    auto add = [&](const std::string& key, const kit::Value& link) {
        if (auto caption = ofLink(link["type"].stringValue(), link["value"].stringValue())) _byKey[key] = *caption;
    };
    for (const kit::Value& banner : catalogue.get("banners").items()) add("banner-" + banner["banner_id"].stringValue(), banner["link"]);
    const kit::Value global = catalogue.get("globalpurchase")["gb_list"];
    for (std::size_t i = 0; i < global.count(); ++i) add("global-banner-" + std::to_string(i + 1), global[i]["link"]);
}

std::optional<PictureCaption> PictureCaptions::ofLink(std::string_view type, const std::string& value) const {
    auto found = _byKey.find(std::string(type) + "-" + value);
    if (found == _byKey.end()) return std::nullopt;
    return found->second;
}

std::optional<PictureCaption> PictureCaptions::forStem(std::string_view stem) const {
    static const std::regex pattern(
        R"(^(?:images/)?(goods|store-banner|store|global-banner|banner|activity|article|video|brand|category-wide|category)-([0-9]+)(?:-.*)?$)");
    std::match_results<std::string_view::const_iterator> match;
    if (!std::regex_match(stem.begin(), stem.end(), match, pattern)) return std::nullopt;
    std::string kind = match[1].str();
    if (kind == "store-banner") kind = "store";
    if (kind == "category-wide") kind = "category";
    auto found = _byKey.find(kind + "-" + match[2].str());
    if (found == _byKey.end()) return std::nullopt;
    return found->second;
}

}  // namespace shop
