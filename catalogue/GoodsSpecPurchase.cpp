/*
 * Runs the specification sheet for a goods page. open reuses the sheet while the goods identifier
 * matches; otherwise it replaces the sheet with one tied to the delegate and added to the
 * navigation controller's view, and it records whether buy now started it. After the sheet's add
 * succeeds, confirmed either pushes the checkout with the sheet's quantity or shows an alert whose
 * button 1 opens the cart. Page and delegate are held weakly, and open and push do nothing once
 * the page is gone.
 */
#include "catalogue/GoodsSpecPurchase.h"

#include "catalogue/GoodsSpecView.h"
#include "core/ScreenPush.h"
#include "kit/ui/AlertView.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/ViewController.h"

namespace kelvora {

GoodsSpecPurchase::GoodsSpecPurchase(std::weak_ptr<kit::ViewController> page, std::weak_ptr<GoodsSpecDelegate> delegate)
    : _page(std::move(page)), _delegate(std::move(delegate)) {}

// The sheet lives in the navigation controller's view: it goes with its page.
GoodsSpecPurchase::~GoodsSpecPurchase() {
    if (_sheet) _sheet->removeFromSuperview();
}

void GoodsSpecPurchase::open(const std::string& goodsID, bool buyNow) {
    auto page = _page.lock();
    if (!page) return;
    if (!_sheet || _sheet->sourceDic()["goodsid"].stringValue() != goodsID) {
        if (_sheet) _sheet->removeFromSuperview();
        _sheet = kit::make<GoodsSpecView>(page->view()->bounds(),
                                          kit::Value::dictionary({{"c", "goods.addToCart"}, {"goodsid", goodsID}}));
        _sheet->setDelegate(_delegate.lock());
        if (auto navigation = page->navigationController()) navigation->view()->addSubview(_sheet);
    }
    _sheet->show();
    // Set on every open, so one sheet serves both buttons and the button pressed last decides what
    // confirmed does.
    _buyNow = buyNow;
}

void GoodsSpecPurchase::confirmed(GoodsSpecView& sheet) {
    if (!_buyNow) {
        // shared_from_this requires the purchase to be owned by a shared_ptr when confirmed runs,
        // since it becomes the alert's delegate.
        auto alert = kit::make<kit::AlertView>(std::nullopt, "加入购物车成功", shared_from_this(), std::string("取消"),
                                               std::vector<std::string>{"去结算"});
        alert->show();
        return;
    }
    // The checkout gets the sheet's own goods identifier; the server orders the variant chosen last.
    kit::Value entry = kit::Value::dictionary({{"c", "order.index"}, {"type", "1"}, {"num", sheet.num()},
                                               {"gdid", sheet.sourceDic()["goodsid"].stringValue()}});
    push("PayViewController", entry);
}

void GoodsSpecPurchase::alertViewClickedButtonAtIndex(kit::AlertView&, int buttonIndex) {
    if (buttonIndex == 1) push("ShoppingCartViewController");
}

void GoodsSpecPurchase::push(const std::string& identifier, const kit::Value& sourceDic) {
    auto page = _page.lock();
    if (!page) return;
    ScreenPush::HandOver values;
    // A nil sourceDic hands over nothing, so the cart opens without _sourceDic.
    if (!sourceDic.isNil()) values.emplace_back("_sourceDic", sourceDic);
    ScreenPush::push(*page, identifier, values);
}

}  // namespace kelvora
