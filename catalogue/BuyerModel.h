#pragma once
// BuyerModel: one store as the store lists and the store page show it, read from a store list
// entry or a store page's `stinfo`. Texts are kept as the entry gives them; the three goods are
// taken only when `gdlist` holds them. Travels in a "store" route as an object, so the list row
// and the store page opened from it share the very model a follow change updates.

#include <memory>
#include <string>

#include "kit/foundation/Value.h"

namespace kelvora {

class BuyerModel : public kit::Object {
public:
    static constexpr int goodsCount = 3;

    static std::shared_ptr<BuyerModel> statusWithDictionary(const kit::Value& dict);
    explicit BuyerModel(const kit::Value& dict = {});

    bool recommend() const { return _recommend; }
    const std::string& avatar() const { return _avatar; }
    const std::string& name() const { return _name; }
    const std::string& area() const { return _area; }
    const std::string& funsNum() const { return _funsNum; }
    void setFunsNum(std::string funsNum) { _funsNum = std::move(funsNum); }
    const std::string& sign() const { return _sign; }
    const std::string& message() const { return _message; }
    const std::string& storeID() const { return _storeID; }
    bool collect() const { return _collect; }
    void setCollect(bool collect) { _collect = collect; }

    // Goods k (0, 1, 2): picture address, "¥ price" and identifier; empty when absent.
    const std::string& imageUrl(int k) const { return _imageUrl[k]; }
    const std::string& price(int k) const { return _price[k]; }
    const std::string& goodsID(int k) const { return _goodsID[k]; }
    bool hasGoods(int k) const { return _hasGoods[k]; }

private:
    bool _recommend = false;
    std::string _avatar, _name, _area, _funsNum, _sign, _message, _storeID;
    bool _collect = false;
    std::string _imageUrl[goodsCount], _price[goodsCount], _goodsID[goodsCount];
    bool _hasGoods[goodsCount] = {false, false, false};
};

}  // namespace kelvora
