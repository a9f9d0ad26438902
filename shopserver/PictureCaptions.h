#pragma once
// What a seed picture shows: the name and kind of what it stands for, the colour of its category,
// and how it is laid out, looked up from the picture's name ("images/goods-9-1_750x750.png" is the
// first gallery picture of goods 9). A banner that leads to a goods shows that goods, so a goods
// looks the same wherever it shows; a record's further pictures (gallery, details, a buyer's
// photos) show the same goods from another side, so no two of them look alike.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace shop {

class Catalogue;

// How a picture is laid out, for the places it is shown.
enum class PictureStyle {
    Card,      // a goods, article, activity or brand: its name in the middle, clear of the crops of rows
    Cover,     // a video: its title low, clear of the play button drawn over the middle
    Scene,     // a category: no words, the screen prints the name beside or over it
    Mark,      // a store or a message: one large character, legible at 25 points
    Portrait,  // a person's avatar: a head and shoulders, no words
    Coupon,    // a coupon: its value large, its title and its condition
};

struct PictureCaption {
    std::string title;  // drawn large
    std::string kind;   // "商品 · 母婴用品", "店铺", "活动" ...
    int hue = 0;        // degrees, one per category or kind
    PictureStyle style = PictureStyle::Card;
    std::string detail;  // a line under the title: a coupon's condition
    int view = 0;        // 0: the record's own picture; 1, 2 ...: its further pictures, each unlike the others
    std::string viewName;  // what the further picture shows: "细节 2", "买家晒图" ...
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
    void addCoupons(const Catalogue& catalogue);
    void addPeople(const Catalogue& catalogue);
    void addMessages(const Catalogue& catalogue);
    void addCommentPhotos(const Catalogue& catalogue);
    void addBanners(const Catalogue& catalogue);
    void addNamed(const Catalogue& catalogue, const char* collection, const char* prefix, const char* idKey,
                  const char* titleKey, const char* kind, int hue, PictureStyle style = PictureStyle::Card);
    std::optional<PictureCaption> ofLink(std::string_view type, const std::string& value) const;

    std::map<std::string, PictureCaption, std::less<>> _byKey;  // "goods-9", "store-3", "banner-2" ...
};

}  // namespace shop
