#pragma once
// What a seed picture shows: the name and kind of what it stands for, and the colour of its
// category, looked up from the picture's name ("images/goods-9-1_750x750.png" is goods 9). A
// banner that leads to a goods shows that goods, so a goods looks the same wherever it shows.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace shop {

class Catalogue;

struct PictureCaption {
    std::string title;  // drawn large
    std::string kind;   // "商品 · 母婴用品", "店铺", "活动" ...
    int hue = 0;        // degrees, one per category or kind
};

class PictureCaptions {
public:
    PictureCaptions() = default;
    explicit PictureCaptions(const Catalogue& catalogue);

    // The caption for a picture's stem (its name without the size and extension), if it has one.
    std::optional<PictureCaption> forStem(std::string_view stem) const;

private:
    void addGoods(const Catalogue& catalogue);
    void addStores(const Catalogue& catalogue);
    void addBanners(const Catalogue& catalogue);
    void addNamed(const Catalogue& catalogue, const char* collection, const char* prefix, const char* idKey,
                  const char* titleKey, const char* kind, int hue);
    std::optional<PictureCaption> ofLink(std::string_view type, const std::string& value) const;

    std::map<std::string, PictureCaption, std::less<>> _byKey;  // "goods-9", "store-3", "banner-2" ...
};

}  // namespace shop
