/*
 * viewDidLoad builds the banner and the floor grid, then asks once for globalpurchase.index.
 * configUI fills both from the reply. Banner taps pick the link at the same index in _bannerArr,
 * and goods taps build a goods route from goods_id. Both go to the weak delegate, and nothing
 * happens once the delegate is gone.
 */
#include "catalogue/PurchaseViewController.h"

#include "core/AppDelegate.h"
#include "core/ZTNetRequest.h"
#include "kit/ui/Make.h"
#include "kit/ui/Screen.h"

namespace kelvora {

std::shared_ptr<PurchaseViewController> PurchaseViewController::self() {
    return std::static_pointer_cast<PurchaseViewController>(shared_from_this());
}

void PurchaseViewController::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    _bannerView = kit::make<InfiniteScrollView>(kit::Rect(0, 0, kit::Screen::main().width(), 360 * ratio()));
    // self() casts shared_from_this, so the controller must already be owned by a shared_ptr when
    // its view loads.
    _bannerView->setDelegate(self());
    _bannerView->setIsOpenTimer(true);
    _bannerView->setPageImage(kit::Image::named("icon_pageControl_normal"), kit::Image::named("icon_pageControl_selected"));
    _floors = FloorGoodsGrid::create(view(), view()->bounds(), false);
    _floors->buildHeader(_bannerView);
    _floors->scrollOnBarChoice();
    // Both the goods tap and the reply keep only a weak reference, so a screen closed before the
    // reply arrives or before a tap is not kept alive and nothing runs.
    std::weak_ptr<PurchaseViewController> weakSelf = self();
    _floors->setGoodsTap([weakSelf](const kit::Value& goods) {
        if (auto strong = weakSelf.lock()) {
            strong->sendRoute(kit::Value::dictionary({{"type", "goods"}, {"value", goods["goods_id"]}}));
        }
    });
    ZTNetRequest::request().requestAction("", kit::Value::dictionary({{"c", "globalpurchase.index"}}), "", true,
                                          [weakSelf](kit::Value reply) {
                                              if (auto strong = weakSelf.lock()) strong->configUI(reply["list"]);
                                          });
}

void PurchaseViewController::configUI(const kit::Value& list) {
    // Banners are appended, not replaced; the URL list is rebuilt from all of them so that it
    // stays index-aligned with _bannerArr, which didSelectItemAtIndex relies on.
    for (const kit::Value& banner : list["gb_list"].items()) _bannerArr.append(banner);
    _bannerImageUrls = kit::Value::array();
    for (const kit::Value& banner : _bannerArr.items()) _bannerImageUrls.append(banner["image"].stringValue());
    _bannerView->setImageArray(_bannerImageUrls);
    _floors->setFloors(list["gclist"], list["gdlist"]);
}

void PurchaseViewController::didSelectItemAtIndex(InfiniteScrollView&, long index, const InfiniteScrollItems&) {
    // Indexes outside the list are ignored; with 3 banners, index 3 or -1 does nothing.
    if (index < 0 || static_cast<std::size_t>(index) >= _bannerArr.count()) return;
    sendRoute(_bannerArr[static_cast<std::size_t>(index)]["link"]);
}

void PurchaseViewController::sendRoute(const kit::Value& route) {
    if (auto target = delegate()) target->gotoValue(*this, route);
}

}  // namespace kelvora
