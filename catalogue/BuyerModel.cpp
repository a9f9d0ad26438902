/*
 * Builds a BuyerModel from one store entry: the constructor copies the store texts and flags as
 * given, then fills the goods slots from `gdlist`.
 */
#include "catalogue/BuyerModel.h"

namespace kelvora {

std::shared_ptr<BuyerModel> BuyerModel::statusWithDictionary(const kit::Value& dict) {
    return std::make_shared<BuyerModel>(dict);
}

BuyerModel::BuyerModel(const kit::Value& dict)
    : _recommend(dict["store_recommend"].boolValue()),
      _avatar(dict["store_avatar"].stringValue()),
      _name(dict["store_name"].stringValue()),
      _area(dict["store_area"].stringValue()),
      _funsNum(dict["store_collect"].stringValue()),
      _sign(dict["store_description"].stringValue()),
      _message(dict["store_live"].stringValue()),
      _storeID(dict["store_id"].stringValue()),
      _collect(dict["fav"].boolValue()) {
    const kit::Value& goods = dict["gdlist"];
    if (!goods.isArray()) return;
    // The loop stops at whichever is smaller, goodsCount or the array's length, so a two-item
    // `gdlist` fills slots 0 and 1 and leaves slot 2 empty and unflagged; a non-array `gdlist`
    // leaves every slot unflagged.
    for (int k = 0; k < goodsCount && static_cast<std::size_t>(k) < goods.count(); ++k) {
        const kit::Value& item = goods[static_cast<std::size_t>(k)];
        _hasGoods[k] = true;
        _imageUrl[k] = item["goods_image"].stringValue();
        _price[k] = "¥ " + item["goods_price"].stringValue();
        _goodsID[k] = item["goods_id"].stringValue();
    }
}

}  // namespace kelvora
