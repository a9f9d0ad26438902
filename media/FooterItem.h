#pragma once
// FooterItem: one goods of the video page's grid, its fields copied as texts from the goods record
// of the same keys. A filler item (to complete a page of three) has every field empty.

#include <string>

#include "kit/foundation/Value.h"

namespace kelvora {

struct FooterItem {
    std::string fav_goods;
    std::string goods_id;
    std::string goods_image;
    std::string goods_marketprice;
    std::string goods_name;
    std::string goods_price;
    std::string goods_tag;

    static FooterItem fromRecord(const kit::Value& record);
};

}  // namespace kelvora
