/*
 * Copies one article goods record into a MagazineModel, reading each key as text and fav_goods as
 * a flag. The two prices are formatted by DetailText::price. number is left empty here; the page
 * fills it in.
 */
#include "media/MagazineModel.h"

#include "media/DetailText.h"

namespace kelvora {

std::shared_ptr<MagazineModel> MagazineModel::statusWithDictionary(const kit::Value& record) {
    auto model = std::make_shared<MagazineModel>();
    model->title = record["goods_name"].stringValue();
    model->content = record["goods_adv"].stringValue();
    model->imageURL = record["goods_image"].stringValue();
    model->price = DetailText::price(record["goods_price"]);
    model->lastPrice = DetailText::price(record["goods_marketprice"]);
    model->commentNum = record["comment_num"].stringValue();
    model->collectionNum = record["goods_collect"].stringValue();
    model->fav = record["fav_goods"].boolValue();
    model->goodID = record["goods_id"].stringValue();
    return model;
}

}  // namespace kelvora
