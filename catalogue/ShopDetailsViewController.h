#pragma once
// ShopDetailsViewController: one store: its header (picture, region, followers, description),
// the floor bar and the store's goods in floors (FloorGoodsGrid), a follow button and a share
// button. Opened with a store model ("_status", from the store lists) or a store record
// ("sourceDic"/"_sourceDic", from a store search or a goods page); the store detail reply fills
// in what the record lacks. A follow change of this store made anywhere shows here too.

#include <memory>
#include <string>

#include "catalogue/BuyerModel.h"
#include "catalogue/FloorGoodsGrid.h"
#include "core/BaseViewController.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"

namespace kelvora {

class ShareView;
class ShopInfoHeaderView;

class ShopDetailsViewController : public BaseViewController {
public:
    ShopDetailsViewController();
    ~ShopDetailsViewController() override;
    std::string typeName() const override { return "ShopDetailsViewController"; }

    void viewDidLoad() override;
    void headerCollectView();
    void headerShareClick();
    void configHeaderView();
    void configUI(const kit::Value& detail);

    const std::shared_ptr<BuyerModel>& status() const { return _status; }
    const kit::Value& sourceDic() const { return _sourceDic; }
    void setSourceDic(const kit::Value& sourceDic) { _sourceDic = sourceDic; }
    const std::shared_ptr<ShopInfoHeaderView>& shopInfoHeaderView() const { return _shopInfoHeaderView; }
    const std::shared_ptr<kit::Button>& collectBT() const { return _collectBT; }
    const std::shared_ptr<kit::Button>& shareBT() const { return _shareBT; }
    const std::shared_ptr<ShareView>& shareView() const { return _shareView; }
    const std::shared_ptr<FloorGoodsGrid>& floors() const { return _floors; }
    // The store's identifier: the model's, else the record's.
    std::string storeID() const;

private:
    std::shared_ptr<ShopDetailsViewController> self();
    void buildNavigationButtons();
    void loadDetail();
    void openGoods(const kit::Value& goods);
    void followChanged(const kit::Notification& notification);
    void showFans(const std::string& count);

    std::shared_ptr<BuyerModel> _status;
    kit::Value _sourceDic;
    std::shared_ptr<ShopInfoHeaderView> _shopInfoHeaderView;
    std::shared_ptr<FloorGoodsGrid> _floors;
    std::shared_ptr<ShareView> _shareView;
    std::shared_ptr<kit::Button> _collectBT;
    std::shared_ptr<kit::Button> _shareBT;
};

}  // namespace kelvora
