#pragma once
// OrderDetailViewController: one order: its status, number and time, the amount and payment
// method (unpaid and cancelled orders) or the parcel's latest step (the others, a tap opens the
// tracking), the delivery address, the store with the goods, and the amounts; the order buttons
// in a bar over the bottom. Loads order.orderDtail once; the changes travel on the same action,
// their answer rebuilds the screen, and a deletion closes it. Every payment result
// (ORDER_PAY_NOTIFICATION) loads the order again, as the shop may have taken it; the result of a
// payment started here is told here too (the success page, or an alert).

#include <memory>
#include <string>

#include "core/BaseViewController.h"
#include "kit/foundation/Value.h"
#include "kit/ui/TableView.h"
#include "ordering/OrderDetailDelegate.h"
#include "ordering/OrderDetailView.h"
#include "ordering/OrderModel.h"
#include "ordering/OrderPaySheet.h"
#include "ordering/TBBaseGoodsFrame.h"

namespace kelvora {

class OrderDetailViewController : public BaseViewController,
                                  public kit::TableViewDataSource,
                                  public kit::TableViewDelegate,
                                  public OrderDetailDelegate {
public:
    static constexpr const char* sceneName = "OrderDetailViewController";
    static constexpr const char* trackSegue = "LogisticsTrackVC";
    static constexpr const char* commentSegue = "CommentGoodsListVC";

    OrderDetailViewController();
    ~OrderDetailViewController() override;
    std::string typeName() const override { return "OrderDetailViewController"; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void prepareForSegue(kit::StoryboardSegue& segue, const kit::Value& sender) override;

    const std::string& orderID() const { return _orderID; }
    void setOrderID(std::string orderID) { _orderID = std::move(orderID); }
    void reloadData(const kit::Value& parameters);
    // A failure shows what the user information says (PayResult), else the plain failure.
    void getOrderPayResult(const kit::Value& result, const kit::Value& userInfo = {});
    void orderDetailView(OrderDetailView& bar, unsigned orderType, const std::shared_ptr<OrderModel>& orderModel) override;

    int numberOfSections(kit::TableView& tableView) override;
    int numberOfRows(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeader(kit::TableView& tableView, int section) override;
    double heightForFooter(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::View> viewForHeader(kit::TableView& tableView, int section) override;
    void willDisplayCell(kit::TableView& tableView, kit::TableViewCell& cell, const kit::IndexPath& indexPath) override;
    void didSelectRow(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    const kit::Value& listDic() const { return _listDic; }
    const std::shared_ptr<kit::TableView>& tableview() const { return _tableview; }
    const std::shared_ptr<OrderDetailView>& orderDetailView() const { return _orderDetailView; }
    const std::shared_ptr<OrderModel>& orderModel() const { return _orderModel; }

private:
    std::shared_ptr<OrderDetailViewController> self();
    void takeDetail(const kit::Value& reply);
    void observePayments();
    void reloadOrder();
    std::shared_ptr<kit::TableViewCell> paymentLineCell(kit::TableView& tableView);
    bool showsLogistics() const { return !_logisticsText.empty(); }

    std::string _orderID;
    kit::Value _listDic;
    TBBaseGoodsFrame::Frames _goodsList;
    kit::Value _payList;
    std::shared_ptr<OrderModel> _orderModel;
    std::string _amountText, _paymentText, _logisticsText;
    long long _loadSerial = 0;
    bool _appeared = false;  // shown before: a later showing loads the order again
    std::shared_ptr<kit::TableView> _tableview;
    std::shared_ptr<OrderDetailView> _orderDetailView;
    std::shared_ptr<OrderPaySheet> _paySheet = std::make_shared<OrderPaySheet>();
};

}  // namespace kelvora
