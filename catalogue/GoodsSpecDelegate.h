#pragma once

namespace kelvora {

class GoodsSpecView;

// The owner of a specification sheet, told after the sheet's cart.add succeeded.
class GoodsSpecDelegate {
public:
    virtual ~GoodsSpecDelegate() = default;
    virtual void goodsSpecAddShopCart(GoodsSpecView& sheet) = 0;
};

}  // namespace kelvora
