#pragma once
// TBGoodsModel: one goods line of a cart, a checkout or an order, as its row shows it. A key the
// record lacks (or holds the JSON null for) leaves its property absent.

#include <memory>
#include <optional>
#include <string>

#include "kit/foundation/Value.h"

namespace kelvora {

class TBGoodsModel {
public:
    using Text = std::optional<std::string>;

    static std::shared_ptr<TBGoodsModel> statusWithDictionary(const kit::Value& record);
    void initWithDict(const kit::Value& record);

    // The promotion record of the line's group; set by the caller on a group's first line only.
    const kit::Value& activityInfo() const { return _activityInfo; }
    void setActivityInfo(kit::Value info) { _activityInfo = info.copy(); }
    bool hasActivityInfo() const { return _activityInfo.isDictionary(); }

    const Text& goodID() const { return _goodID; }
    const Text& imageURl() const { return _imageURl; }
    const Text& goodTitle() const { return _goodTitle; }
    const Text& goodPrice() const { return _goodPrice; }  // "¥ 12.00"
    const Text& goodInfo() const { return _goodInfo; }
    const Text& goodNum() const { return _goodNum; }
    bool selected() const { return _selected; }
    bool isHasStock() const { return _isHasStock; }
    void setIsHasStock(bool inStock) { _isHasStock = inStock; }
    const Text& limitNum() const { return _limitNum; }
    const Text& totalNum() const { return _totalNum; }

private:
    kit::Value _activityInfo;
    Text _goodID, _imageURl, _goodTitle, _goodPrice, _goodInfo, _goodNum;
    bool _selected = false;
    bool _isHasStock = false;
    Text _limitNum, _totalNum;
};

}  // namespace kelvora
