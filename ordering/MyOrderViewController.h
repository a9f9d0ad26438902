#pragma once
// MyOrderViewController: the shopper's orders by state: a tab strip ("全部", "待付款", "待发货",
// "待收货", "待评价") over one table, one section per order (store header, goods rows, footer row
// with the amount and the order buttons). Loads order.getOrderList for the selected tab at every
// appearance; the order changes (receive, cancel, delete) travel on the same action and their
// answer is the refreshed list. Pays an order later through OrderPaySheet and observes the
// payment result for as long as it lives: it tells the result of a payment started here (the
// success page, or an alert), and reads the tab again after any other screen's payment.

#include <memory>
#include <string>

#include "core/BaseViewController.h"
#include "core/TabIndexView.h"
#include "core/TabIndexViewDelegate.h"
#include "kit/foundation/Value.h"
#include "kit/ui/TableView.h"
#include "ordering/GoodsTableDelegate.h"
#include "ordering/OrderModel.h"
#include "core/LazyModels.h"
#include "ordering/OrderPaySheet.h"
#include "ordering/OrderTableViewCellDelegate.h"
#include "ordering/TBBaseGoodsFrame.h"

namespace kelvora {

class MyOrderViewController : public BaseViewController,
                              public kit::TableViewDataSource,
                              public kit::TableViewDelegate,
                              public TabIndexViewDelegate,
                              public OrderTableViewCellDelegate,
                              public GoodsTableDelegate {
public:
    static constexpr const char* sceneName = "MyOrderViewController";
    static constexpr const char* detailSegue = "OrderDetailVC";
    static constexpr const char* trackSegue = "LogisticsTrackVC";
    static constexpr const char* commentSegue = "CommentGoodsListVC";

    MyOrderViewController();
    ~MyOrderViewController() override;
    std::string typeName() const override { return "MyOrderViewController"; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void prepareForSegue(kit::StoryboardSegue& segue, const kit::Value& sender) override;

    const std::string& typeIndex() const { return _typeIndex; }
    void setTypeIndex(std::string typeIndex) { _typeIndex = std::move(typeIndex); }
    // Selects a tab from another screen: loads it and scrolls to the top.
    void setTabIndexViewToIndex(long index);
    void tabIndexViewToIndex(long index) override;
    void reloadData(const kit::Value& parameters);

    void orderTableViewCell(OrderTableViewCell& cell, unsigned orderType,
                            const std::shared_ptr<OrderModel>& orderModel) override;
    void goodsID(GoodsTableViewCell& cell, const std::string& goodsId) override;
    // A failure shows what the user information says (PayResult), else the plain failure.
    void getOrderPayResult(const kit::Value& result, const kit::Value& userInfo = {});
    // The success page of the order paid last from this list.
    void paySuccess();

    int numberOfSections(kit::TableView& tableView) override;
    int numberOfRows(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeader(kit::TableView& tableView, int section) override;
    double heightForFooter(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::View> viewForHeader(kit::TableView& tableView, int section) override;
    void willDisplayCell(kit::TableView& tableView, kit::TableViewCell& cell, const kit::IndexPath& indexPath) override;
    void didSelectRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    const std::shared_ptr<kit::TableView>& tableview() const { return _tableview; }
    const std::shared_ptr<TabIndexView>& tabIndexView() const { return _tabIndexView; }
    // The orders of the answer shown; an order's model is made when its section shows.
    std::size_t orderCount() const { return _orderList.size(); }
    const std::shared_ptr<OrderModel>& order(std::size_t index) { return _orderList.at(index); }
    const kit::Value& payList() const { return _payList; }

private:
    std::shared_ptr<MyOrderViewController> self();
    void takeList(const kit::Value& reply);
    void reloadTab();

    std::string _typeIndex;
    // Made as their sections show: an answer may hold a great many orders.
    LazyModels<OrderModel> _orderList;
    LazyModels<TBBaseGoodsFrame::Frames> _goodsList;
    kit::Value _payList;
    long long _loadSerial = 0;  // the latest request; older answers are dropped
    std::shared_ptr<TabIndexView> _tabIndexView;
    std::shared_ptr<kit::TableView> _tableview;
    std::shared_ptr<OrderPaySheet> _paySheet = std::make_shared<OrderPaySheet>();
};

}  // namespace kelvora
