#pragma once
// GoodsDetailViewController: the page of one goods and the start of every purchase. It loads the
// goods detail record and shows it as one table: the header (pictures, prices, tax, store, rules,
// brand), the three-tab bar as the section header and the chosen tab's rows. The bottom bar offers
// the cart, the store, add to cart and buy now; both open the specification sheet, after which buy
// now hands over to the checkout and add to cart offers the cart.

#include <memory>
#include <string>
#include <vector>

#include "catalogue/GoodsDetailDelegate.h"
#include "catalogue/GoodsDetailFooterDelegate.h"
#include "catalogue/GoodsSpecDelegate.h"
#include "core/LazyModels.h"
#include "kit/foundation/Value.h"
#include "kit/ui/TableViewDataSource.h"
#include "kit/ui/TableViewDelegate.h"
#include "kit/ui/ViewController.h"

namespace kit {
class Button;
class TableView;
}  // namespace kit

namespace kelvora {

class GoodsDetailFooterView;
class GoodsDetailView;
class GoodsSpecPurchase;
class GoodsSpecView;
class SABaseCommentFrame;
class SABaseDescribeFrame;
class SABasePhotoItemFrame;
class ShareView;

class GoodsDetailViewController : public kit::ViewController,
                                  public kit::TableViewDataSource,
                                  public kit::TableViewDelegate,
                                  public GoodsDetailFooterDelegate,
                                  public GoodsSpecDelegate,
                                  public GoodsDetailDelegate {
public:
    GoodsDetailViewController();
    ~GoodsDetailViewController() override;
    std::string typeName() const override { return "GoodsDetailViewController"; }

    const std::string& goodID() const { return _goodID; }
    void setGoodID(std::string goodID) { _goodID = std::move(goodID); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Applies a goods detail record (once per page).
    void configUI(const kit::Value& record);
    void getCommentList();

    // The page's buttons.
    void headerLoveClick();
    void headerShareClick();
    void addCartClick();
    void buyNowClick();
    void shopClick();
    void shopcartClick();
    void contantService();

    // Delegates.
    void goodsDetailFooter(long index) override;
    void rulesID(GoodsDetailView& view, const std::string& rulesID) override;
    void didTapBannerAtIndex(GoodsDetailView& view, kit::ScrollView& bannerView, unsigned long index) override;
    void goodsSpecAddShopCart(GoodsSpecView& sheet) override;

    int numberOfRows(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeader(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::View> viewForHeader(kit::TableView& tableView, int section) override;
    void willDisplayCell(kit::TableView& tableView, kit::TableViewCell& cell, const kit::IndexPath& indexPath) override;

    // What the page shows, for tests and the renderer.
    const std::shared_ptr<kit::TableView>& tableview() const { return _tableview; }
    const std::shared_ptr<kit::View>& bottomView() const { return _bottomView; }
    const std::shared_ptr<kit::Button>& loveGoodsBT() const { return _loveGoodsBT; }
    const std::shared_ptr<kit::Button>& shareBT() const { return _shareBT; }
    const std::shared_ptr<kit::Button>& serviceBT() const { return _serviceBT; }
    const std::shared_ptr<kit::Button>& shopCartBT() const { return _shopCartBT; }
    const std::shared_ptr<kit::Button>& shopStoreBT() const { return _shopStoreBT; }
    const std::shared_ptr<kit::Button>& addShopCartBT() const { return _addShopCartBT; }
    const std::shared_ptr<kit::Button>& buyBT() const { return _buyBT; }
    const std::shared_ptr<GoodsDetailView>& goodsDetailView() const { return _goodsDetailView; }
    const std::shared_ptr<GoodsDetailFooterView>& goodsDetailFooterView() const { return _goodsDetailFooterView; }
    std::shared_ptr<GoodsSpecView> goodsSpecView() const;
    const std::shared_ptr<ShareView>& shareView() const { return _shareView; }
    const kit::Value& shopDetail() const { return _shopDetail; }
    long goodsDetailType() const { return _goodsDetailType; }
    bool buyNO() const;

private:
    void buildBottomBar();
    void buildNavigationButtons();
    void layoutBottomBar(bool selfSold);
    void pushScene(const std::string& identifier, const kit::Value& sourceDic = {});
    template <class T>
    std::shared_ptr<T> self() {
        return std::dynamic_pointer_cast<T>(shared_from_this());
    }

    std::string _goodID;
    std::shared_ptr<GoodsDetailView> _goodsDetailView;
    std::shared_ptr<GoodsDetailFooterView> _goodsDetailFooterView;
    std::shared_ptr<GoodsSpecPurchase> _purchase;
    std::shared_ptr<ShareView> _shareView;
    std::shared_ptr<kit::TableView> _tableview;
    std::shared_ptr<kit::View> _bottomView;
    std::shared_ptr<kit::Button> _loveGoodsBT;
    std::shared_ptr<kit::Button> _shareBT;
    std::shared_ptr<kit::Button> _serviceBT;
    std::shared_ptr<kit::Button> _shopCartBT;
    std::shared_ptr<kit::Button> _shopStoreBT;
    std::shared_ptr<kit::Button> _addShopCartBT;
    std::shared_ptr<kit::Button> _buyBT;

    // The rows of the three tabs, each made when the table reaches it: a record may list a great many.
    LazyModels<SABasePhotoItemFrame> _goodsTextArray;
    LazyModels<SABaseDescribeFrame> _goodsSpecArray;
    LazyModels<SABaseCommentFrame> _goodsCommArray;
    kit::Value _shopDetail = kit::Value::dictionary();
    long _goodsDetailType = 0;
    int commentCurrentPage = 1;
    bool _fristLoadComment = true;
};

}  // namespace kelvora
