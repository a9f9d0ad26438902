#pragma once
// PayViewController: the checkout. Loads the order to be placed (order.index) once, with the entry
// the opener handed over as "_sourceDic"; the shopper changes the address and the coupon, chooses a
// payment method and submits (order.ordersub, one at a time); the reply's payment payload goes to
// Alipay or WeChat Pay. The result of that payment (ORDER_PAY_NOTIFICATION; another screen's is
// not told here) opens the success page, or, on failure or while it is being confirmed, the order
// on the user-centre tab; so does a payment that cannot start once the order is made.

#include <memory>
#include <string>
#include <vector>

#include "catalogue/ViewControllerDelegate.h"
#include "core/BaseViewController.h"
#include "kit/foundation/Value.h"
#include "kit/ui/ActionSheetDelegate.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "ordering/CouponsViewDelegate.h"
#include "ordering/GoodsTableDelegate.h"

namespace kelvora {

class CouponsView;
class TBBaseGoodsFrame;

class PayViewController : public BaseViewController,
                          public kit::TableViewDataSource,
                          public kit::TableViewDelegate,
                          public kit::ActionSheetDelegate,
                          public ViewControllerDelegate,
                          public CouponsViewDelegate,
                          public GoodsTableDelegate {
public:
    static constexpr const char* sceneName = "PayViewController";
    static constexpr const char* addressListScene = "AddressViewController";
    static constexpr const char* orderListScene = "MyOrderViewController";
    static constexpr const char* orderDetailScene = "OrderDetailViewController";
    static constexpr int userCentreTab = 4;
    static constexpr const char* unpaidListTab = "1";  // tabs of the order list
    static constexpr const char* allOrdersListTab = "0";

    PayViewController();
    ~PayViewController() override;
    std::string typeName() const override { return "PayViewController"; }
    void viewDidLoad() override;
    // The coupon chooser lies on the navigation view: it leaves with the checkout.
    void willMoveToParentViewController(kit::ViewController* parent) override;

    const kit::Value& sourceDic() const { return _sourceDic; }
    const kit::Value& addressDic() const { return _addressDic; }
    const kit::Value& couponDic() const { return _couponDic; }
    const std::string& orderID() const { return _orderID; }
    bool submitting() const { return _submitting; }

    void payClick();
    void actionSheetClickedButtonAtIndex(kit::ActionSheet& sheet, int buttonIndex) override;
    void gotoValue(kit::ViewController& sender, const kit::Value& address) override;
    void selectDic(CouponsView& chooser, const kit::Value& coupon) override;
    void activityDic(GoodsTableViewCell& cell, const kit::Value& promotion) override;
    // A failure shows what the user information says (PayResult), else the plain failure.
    void getOrderPayResult(const kit::Value& result, const kit::Value& userInfo = {});
    void paySuccess();
    void payFailurewithOrderID(const std::string& orderID, const char* listTab = unpaidListTab);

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
    const std::shared_ptr<kit::Label>& numLB() const { return _numLB; }
    const std::shared_ptr<kit::Label>& moneyLB() const { return _moneyLB; }
    const std::shared_ptr<kit::Button>& payBT() const { return _payBT; }
    const std::shared_ptr<CouponsView>& couponsView() const { return _couponsView; }

private:
    std::shared_ptr<PayViewController> self();
    void makeBottomBar();
    void loadOrder();
    void takeOrder(const kit::Value& reply);
    void takeGoods(const kit::Value& groups);
    void submit(std::size_t methodIndex);
    void startPayment(std::size_t methodIndex, const kit::Value& payload);
    // The submission's answer was lost: the order may have been made, so the unpaid orders show.
    void orderMayBeMade();
    void pushScene(const std::string& identifier, const std::function<void(kit::ViewController&)>& prepare);
    void openCoupons();

    kit::Value _sourceDic = kit::Value::dictionary();
    kit::Value _addressDic;
    kit::Value _payList = kit::Value::array();
    kit::Value _listDic;
    kit::Value _canUses = kit::Value::array();
    kit::Value _couponDic;
    std::vector<std::shared_ptr<TBBaseGoodsFrame>> _goodsList;
    kit::Value _activityDic;
    std::string _orderID;
    bool _submitting = false;
    std::shared_ptr<CouponsView> _couponsView;
    std::shared_ptr<kit::TableView> _tableview;
    std::shared_ptr<kit::Label> _numLB, _moneyLB;
    std::shared_ptr<kit::Button> _payBT;
};

}  // namespace kelvora
