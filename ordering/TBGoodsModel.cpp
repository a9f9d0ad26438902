/*
 * Builds one goods line model from a server record. Each text property is read as a string or left
 * absent, the price gets a currency prefix, and the stock key feeds both the in-stock flag and
 * totalNum.
 */
#include "ordering/TBGoodsModel.h"

namespace kelvora {

namespace {

TBGoodsModel::Text textOf(const kit::Value& record, const char* key) {
    kit::Value value = record[key];
    if (value.isAbsent()) return std::nullopt;
    return value.stringValue();
}

}  // namespace

std::shared_ptr<TBGoodsModel> TBGoodsModel::statusWithDictionary(const kit::Value& record) {
    auto model = std::make_shared<TBGoodsModel>();
    model->initWithDict(record);
    return model;
}

void TBGoodsModel::initWithDict(const kit::Value& record) {
    _goodID = textOf(record, "goods_id");
    _imageURl = textOf(record, "goods_image");
    _goodTitle = textOf(record, "goods_name");
    // The price is never absent: a record without one yields the prefix alone.
    _goodPrice = "¥ " + textOf(record, "goods_price").value_or("");
    _goodInfo = textOf(record, "goods_spec");
    _goodNum = textOf(record, "goods_num");
    _selected = record["status"].boolValue();
    kit::Value stock = record["goods_stock"];
    _isHasStock = !stock.isAbsent() && stock.boolValue();
    _limitNum = textOf(record, "goods_limit");
    _totalNum = textOf(record, "goods_stock");
}

}  // namespace kelvora
