/*
 * Declares a controller that is its own table data source and table delegate, and also the
 * delegate of the store header, the goods cell and the totals cell, so every callback from the
 * screen ends in this class. Two containers kept in step describe the cart. _listArr holds the
 * server's store records, and _goodsList holds the row frames built from them, one inner vector
 * per store in the same order. _editing switches the goods cells and the right bar button between
 * browse and edit modes.
 */
#pragma once
// ShoppingCartViewController: the cart as one section per store: the store header, its goods lines
// and a totals row with the store's own checkout. Every change (select a store or a line, set a
// quantity, delete a line) is one cart.index request whose answer is the whole cart; the screen
// rebuilds from each answer and never edits its lines itself.

#include <memory>
#include <string>
#include <vector>

#include "core/BaseViewController.h"
#include "kit/foundation/Value.h"
#include "kit/ui/TableView.h"
#include "ordering/GoodsAmountDelegate.h"
#include "ordering/GoodsSectionDelegate.h"
#include "ordering/GoodsTableDelegate.h"

namespace kelvora {

// A declaration is enough here, because the header only holds shared pointers to it and returns a
// reference to it.
class TBBaseGoodsFrame;

class ShoppingCartViewController : public BaseViewController,
                                   public kit::TableViewDataSource,
                                   public kit::TableViewDelegate,
                                   public GoodsSectionDelegate,
                                   public GoodsTableDelegate,
                                   public GoodsAmountDelegate {
public:
    static constexpr const char* sceneName = "ShoppingCartViewController";
    // Compared in prepareForSegue and used by buyID to start checkout.
    static constexpr const char* checkoutSegue = "PayVC";

    std::string typeName() const override { return "ShoppingCartViewController"; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void prepareForSegue(kit::StoryboardSegue& segue, const kit::Value& sender) override;

    // Parameters without "action" load the cart and may be served from the cache; parameters with
    // it are sent as a change. Either way, the reply replaces the whole screen.
    void reloadData(const kit::Value& parameters);
    void rightItemDidClicked();
    void goShoppingClick();
    bool editing() const { return _editing; }
    const kit::Value& listArr() const { return _listArr; }

    void select(GoodsSectionView& header, bool selected, const std::string& sectionID) override;
    void select(GoodsTableViewCell& cell, bool selected, const std::string& rowID) override;
    void reduceRowID(GoodsTableViewCell& cell, const std::string& number, const std::string& rowID) override;
    void plusRowID(GoodsTableViewCell& cell, const std::string& number, const std::string& rowID) override;
    void activityDic(GoodsTableViewCell& cell, const kit::Value& promotion) override;
    void goodsID(GoodsTableViewCell& cell, const std::string& goodsId) override;
    void buyID(GoodsAmountTableViewCell& cell, const std::string& storeId) override;

    int numberOfSections(kit::TableView& tableView) override;
    int numberOfRows(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeader(kit::TableView& tableView, int section) override;
    double heightForFooter(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::View> viewForHeader(kit::TableView& tableView, int section) override;
    void willDisplayCell(kit::TableView& tableView, kit::TableViewCell& cell, const kit::IndexPath& indexPath) override;
    void didSelectRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    bool canEditRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    std::string titleForDeleteConfirmationButton(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void commitEditingStyle(kit::TableView& tableView, kit::TableViewCellEditingStyle style,
                            const kit::IndexPath& indexPath) override;

    const std::shared_ptr<kit::TableView>& tableview() const { return _tableview; }
    const std::shared_ptr<kit::View>& bottomView() const { return _bottomView; }

private:
    // Valid only while the controller is owned by a shared_ptr.
    std::shared_ptr<ShoppingCartViewController> self();
    void makeEmptyView();
    void takeCart(const kit::Value& reply);
    void showRightItem();
    void openGoods(const std::string& goodsId);
    // True for the extra last row of each section.
    bool isTotalsRow(const kit::IndexPath& indexPath) const;
    const TBBaseGoodsFrame& frameAt(const kit::IndexPath& indexPath) const;

    // Starts as an empty array. Each reply that carries a list array replaces it.
    kit::Value _listArr = kit::Value::array();
    // One vector of frames per store, built in the same order as _listArr.
    std::vector<std::vector<std::shared_ptr<TBBaseGoodsFrame>>> _goodsList;
    // Receives the promotion of the last group parsed by takeCart.
    kit::Value _activityDic;
    // Reset on each appearance and toggled only by the right bar button.
    bool _editing = false;
    std::shared_ptr<kit::TableView> _tableview;
    std::shared_ptr<kit::View> _bottomView;
};

}  // namespace kelvora
