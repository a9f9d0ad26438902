#pragma once
// GoodsSpecPurchase: the road a page's goods take through the specification sheet, shared by the
// goods page and the media pages. The page keeps one sheet, made on first use for a goods and
// replaced when another goods is bought (the old sheet leaves the screen). After the sheet has put
// the goods in the cart, a buy-now opens the checkout with the checkout entry {c "order.index",
// type "1", num, gdid}; an add-to-cart offers the cart ("加入购物车成功": "取消", "去结算").
//
// The page is held weakly: the sheet, the checkout and the cart go through its navigation stack.

#include <memory>
#include <string>

#include "kit/foundation/Value.h"
#include "kit/ui/AlertViewDelegate.h"

namespace kit {
class ViewController;
}  // namespace kit

namespace kelvora {

class GoodsSpecDelegate;
class GoodsSpecView;

class GoodsSpecPurchase : public kit::AlertViewDelegate, public std::enable_shared_from_this<GoodsSpecPurchase> {
public:
    // The sheet reports to `delegate` (the page), which hands the report to confirmed().
    GoodsSpecPurchase(std::weak_ptr<kit::ViewController> page, std::weak_ptr<GoodsSpecDelegate> delegate);
    ~GoodsSpecPurchase() override;

    // Shows the kept sheet, after making a new one when there is none or it was made for another goods.
    void open(const std::string& goodsID, bool buyNow);
    // The sheet's cart.add succeeded: the checkout for a buy-now, else the offer of the cart.
    void confirmed(GoodsSpecView& sheet);
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex) override;

    const std::shared_ptr<GoodsSpecView>& sheet() const { return _sheet; }
    bool buyNow() const { return _buyNow; }

private:
    void push(const std::string& identifier, const kit::Value& sourceDic = {});

    std::weak_ptr<kit::ViewController> _page;
    std::weak_ptr<GoodsSpecDelegate> _delegate;
    std::shared_ptr<GoodsSpecView> _sheet;
    bool _buyNow = false;
};

}  // namespace kelvora
