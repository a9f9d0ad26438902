#pragma once
// MagazineViewController: the page of one magazine article: the detail header (cover, title, text,
// "Kelvora推荐") and one numbered row per goods of the article, each with its prices, comment
// count, heart and "立即购买". The article is loaded once; the navigation bar holds the article's
// heart and the share button. A row opens its goods page; its buy button goes through the
// specification sheet to the checkout (every buy here is a buy-now).
//
// Hearts show the tapped state at once and go back when the request fails; each item's changes
// reach the server one after the other. Favourite changes of the article's goods made anywhere
// update the rows. Replies for a page that is gone leave its views alone; a favourite answer still
// posts its notification, as the server did change the favourite.

#include <memory>
#include <string>
#include <vector>

#include "catalogue/GoodsSpecDelegate.h"
#include "core/BaseViewController.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/Value.h"
#include "kit/ui/TableViewDataSource.h"
#include "kit/ui/TableViewDelegate.h"
#include "media/MagazineOutletGoodsDelegate.h"

namespace kit {
class Button;
class TableView;
}  // namespace kit

namespace kelvora {

class GoodsSpecPurchase;
class GoodsSpecView;
class SABaseHeaderDetailFrame;
class SABaseMagazineFrame;
class ShareView;

class MagazineViewController : public BaseViewController,
                               public kit::TableViewDataSource,
                               public kit::TableViewDelegate,
                               public MagazineOutletGoodsDelegate,
                               public GoodsSpecDelegate {
public:
    MagazineViewController();
    ~MagazineViewController() override;
    std::string typeName() const override { return "MagazineViewController"; }

    const std::string& magazineID() const { return _magazineID; }
    void setMagazineID(std::string magazineID) { _magazineID = std::move(magazineID); }

    void viewDidLoad() override;
    // Applies a home.getArticleDetail reply.
    void takeReply(const kit::Value& reply);

    void headerLoveClick();
    void headerShareClick();
    void magazineOutletGoodsTableViewCellAtBuy(const std::string& goodsID) override;
    void goodsSpecAddShopCart(GoodsSpecView& sheet) override;
    void loveGoodsNotification(const kit::Notification& notification);

    int numberOfSections(kit::TableView& tableView) override;
    int numberOfRows(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void didSelectRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void willDisplayCell(kit::TableView& tableView, kit::TableViewCell& cell, const kit::IndexPath& indexPath) override;

    // What the page shows, for tests and the renderer.
    const std::shared_ptr<kit::TableView>& tableview() const { return _tableview; }
    const std::shared_ptr<kit::Button>& loveArticleBT() const { return _loveArticleBT; }
    const std::shared_ptr<kit::Button>& shareBT() const { return _shareBT; }
    const std::vector<std::shared_ptr<SABaseMagazineFrame>>& goodsList() const { return _goodsList; }
    const std::shared_ptr<SABaseHeaderDetailFrame>& videoDetailFrame() const { return _videoDetailFrame; }
    std::shared_ptr<GoodsSpecView> goodsSpecView() const;
    const std::shared_ptr<ShareView>& shareView() const { return _shareView; }

private:
    template <class T>
    std::shared_ptr<T> self() {
        return std::dynamic_pointer_cast<T>(shared_from_this());
    }
    void buildTable();
    void buildNavigationButtons();
    void loadArticle();

    std::string _magazineID;
    std::shared_ptr<kit::TableView> _tableview;
    std::shared_ptr<kit::Button> _loveArticleBT;
    std::shared_ptr<kit::Button> _shareBT;
    std::vector<std::shared_ptr<SABaseMagazineFrame>> _goodsList;
    std::shared_ptr<SABaseHeaderDetailFrame> _videoDetailFrame;
    std::shared_ptr<GoodsSpecPurchase> _purchase;
    std::shared_ptr<ShareView> _shareView;
};

}  // namespace kelvora
