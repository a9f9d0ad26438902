/*
 * Shows one store's page from either a store model ('status') or a store record ('sourceDic'),
 * both set through the keys declared in the constructor before the view loads. viewDidLoad builds
 * the follow and share bar buttons and the floor grid. With a model it also builds the header,
 * then asks for the store detail. configUI takes the reply: when no model was given it makes one
 * from 'stinfo', and in either case it hands 'gclist' and 'gdlist' to the grid. Follow toggles go
 * through the favourite queue, and each kLoveStoreNotification naming this store updates the
 * button, the fans line and the model.
 */
#include "catalogue/ShopDetailsViewController.h"

#include "core/GoodsPage.h"
#include "core/ShareView.h"
#include "catalogue/ShopInfoHeaderView.h"
#include "core/FavouriteQueue.h"
#include "core/Notifications.h"
#include "core/Palette.h"
#include "core/ZTCustom.h"
#include "core/ZTNetRequest.h"
#include "kit/foundation/Weakly.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/Label.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/NavigationItem.h"
#include "kit/ui/Storyboard.h"

namespace kelvora {

ShopDetailsViewController::ShopDetailsViewController() {
    declareKey("status", [this](const kit::Value& value) { _status = value.objectAs<BuyerModel>(); },
               [this] { return kit::Value(_status); });
    declareKey("sourceDic", [this](const kit::Value& value) { _sourceDic = value; }, [this] { return _sourceDic; });
}

// The share view lives in the navigation controller's view, not in this page's, so it has to be
// taken out explicitly when the page goes.
ShopDetailsViewController::~ShopDetailsViewController() {
    if (_shareView) _shareView->removeFromSuperview();
}

std::shared_ptr<ShopDetailsViewController> ShopDetailsViewController::self() {
    return std::static_pointer_cast<ShopDetailsViewController>(shared_from_this());
}

// The detail request, the follow toggle, the share entry and the notification filter all use this
// one identifier.
std::string ShopDetailsViewController::storeID() const {
    return _status ? _status->storeID() : _sourceDic["store_id"].stringValue();
}

void ShopDetailsViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    view()->setBackgroundColor(kit::Color::fromRGB(240, 240, 240));
    _shopInfoHeaderView = kit::make<ShopInfoHeaderView>();
    buildNavigationButtons();
    // The header block lies under the bar by its own frames: the grid takes no inset from the bar.
    setAutomaticallyAdjustsScrollViewInsets(false);
    // The grid must exist before the model branch below, because configHeaderView builds the
    // header into it.
    _floors = FloorGoodsGrid::create(view(), view()->bounds(), true);
    // Each callback holds only a weak pointer, so the grid, the request and the notification
    // center do not keep the page alive; a call that arrives after the page is gone does nothing.
    std::weak_ptr<ShopDetailsViewController> weakSelf = self();
    _floors->setGoodsTap([weakSelf](const kit::Value& goods) {
        if (auto strong = weakSelf.lock()) strong->openGoods(goods);
    });
    // With only a record, the title is the record's store_name and the button starts as followed
    // until configUI sets it from the reply's model.
    if (_status) {
        setTitle(_status->name());
        _collectBT->setSelected(_status->collect());
        configHeaderView();
    } else {
        setTitle(_sourceDic["store_name"].stringValue());
        _collectBT->setSelected(true);
    }
    loadDetail();
    kit::NotificationCenter::defaultCenter().addObserver(
        shared_from_this(), kLoveStoreNotification, [weakSelf](const kit::Notification& note) {
            if (auto strong = weakSelf.lock()) strong->followChanged(note);
        });
}

void ShopDetailsViewController::buildNavigationButtons() {
    _collectBT = ZTCustom::barButton("关注", Palette::grey04(), kit::Rect(0, 0, 48, 30));
    // The selected state of the button carries the follow state, shown as "已关注" in the accent
    // colour.
    _collectBT->setTitle("已关注", kit::ControlState::Selected);
    _collectBT->setTitleColor(Palette::accent(), kit::ControlState::Selected);
    _collectBT->addAction(kit::weakly(self(), &ShopDetailsViewController::headerCollectView), kit::ControlEvent::TouchUpInside);
    _shareBT = ZTCustom::barButton("分享", Palette::grey04(), kit::Rect(0, 0, 48, 30));
    _shareBT->addAction(kit::weakly(self(), &ShopDetailsViewController::headerShareClick), kit::ControlEvent::TouchUpInside);
    navigationItem()->setRightBarButtonItems(
        {kit::BarButtonItem::withCustomView(_shareBT), kit::BarButtonItem::withCustomView(_collectBT)});
}

void ShopDetailsViewController::loadDetail() {
    std::weak_ptr<ShopDetailsViewController> weakSelf = self();
    // Only the reply's "list" part reaches configUI.
    ZTNetRequest::request().requestAction(
        "", kit::Value::dictionary({{"c", "globalpurchase.getStoreDetail"}, {"sid", storeID()}}), "", true,
        [weakSelf](kit::Value reply) {
            if (auto strong = weakSelf.lock()) strong->configUI(reply["list"]);
        });
}

void ShopDetailsViewController::configHeaderView() {
    // Builds the header at most once: it needs a model, and a grid that already has a header view
    // is left alone, so the calls from viewDidLoad and configUI never add a second header.
    if (!_status || _floors->headerBottomView()) return;
    _shopInfoHeaderView->setStatus(_status);
    _floors->buildHeader(_shopInfoHeaderView);
}

void ShopDetailsViewController::configUI(const kit::Value& detail) {
    // Only a page opened without a model takes the store from the reply; a reply lacking a
    // dictionary "stinfo" stops here, and then the grid gets no floors either.
    if (!_status) {
        if (!detail["stinfo"].isDictionary()) return;
        _status = BuyerModel::statusWithDictionary(detail["stinfo"]);
        if (title().empty()) setTitle(_status->name());  // opened by a bare store identifier
        _collectBT->setSelected(_status->collect());
        configHeaderView();
    }
    _floors->setFloors(detail["gclist"], detail["gdlist"]);
}

void ShopDetailsViewController::openGoods(const kit::Value& goods) {
    GoodsPage::open(*this, goods["goods_id"].stringValue());
}

// The button turns at once; the count comes with the answer (through the notification).
void ShopDetailsViewController::headerCollectView() {
    // The store identifier given here is the one followChanged later matches on the notification.
    FavouriteQueue::shared().toggleButton(_collectBT, "2", storeID(), kLoveStoreNotification);
}

// A follow change of this store, from this page or another: the button, the count and the model.
void ShopDetailsViewController::followChanged(const kit::Notification& notification) {
    // Notifications for other stores are dropped; the match compares identifiers as strings.
    if (notification.object["id"].stringValue() != storeID()) return;
    bool followed = notification.object["type"].boolValue();
    std::string count = notification.object["count"].stringValue();
    _collectBT->setSelected(followed);
    // A notification may carry no count, for example {id, type: true}; then only the button and
    // the model's follow flag change, and the fans line and the model's count keep their values.
    if (!notification.object["count"].isNil()) showFans(count);
    if (_status) {
        _status->setCollect(followed);
        if (!notification.object["count"].isNil()) _status->setFunsNum(count);
    }
}

void ShopDetailsViewController::showFans(const std::string& count) {
    _shopInfoHeaderView->sunLB()->setText(ShopInfoHeaderView::fansText(count));
}

void ShopDetailsViewController::headerShareClick() {
    // Made on the first tap and reused afterwards; it is added over the navigation controller's
    // view only when there is one.
    if (!_shareView) {
        _shareView = kit::make<ShareView>();
        if (auto navigation = navigationController()) navigation->view()->addSubview(_shareView);
    }
    // The presenter and the share entry are set on every tap, so the entry always carries the
    // current storeID.
    _shareView->setPresentingController(shared_from_this());
    _shareView->setSrouceDic(kit::Value::dictionary({{"c", "share.index"}, {"id", storeID()}, {"type", "store"}}));
    _shareView->show();
}

}  // namespace kelvora
