#pragma once
// MagazineModel: one goods row of the article page, copied from an article goods record. Every
// field is read as text whatever the record holds (a number shows its digits, null or a missing
// key shows nothing); the prices carry "¥ " only when there is a price to show.

#include <memory>
#include <string>

#include "kit/foundation/Value.h"

namespace kelvora {

struct MagazineModel {
    std::string number;  // the row's place, from 1; set by the page
    std::string title;
    std::string content;
    std::string imageURL;
    std::string price;
    std::string lastPrice;
    std::string commentNum;
    std::string collectionNum;
    bool fav = false;
    std::string goodID;

    static std::shared_ptr<MagazineModel> statusWithDictionary(const kit::Value& record);
};

}  // namespace kelvora
