#pragma once
// PaySuccesViewController: the page after a successful payment. The shopper leaves it by one of
// its buttons: to the order list on the user-centre tab, or back to the home tab; both take the
// whole stack (with the checkout under it) back to its root. The share button shares the paid
// order and shows only when the opener gave an order id.

#include <memory>
#include <string>

#include "core/BaseViewController.h"
#include "kit/ui/Button.h"

namespace kelvora {

class ShareView;

class PaySuccesViewController : public BaseViewController {
public:
    static constexpr const char* sceneName = "PaySuccesViewController";
    static constexpr const char* orderListScene = "MyOrderViewController";

    // The page of the order paid, pushed over the screen the shopper paid on, which hides the
    // tab bar under it.
    static void pushOver(kit::ViewController& payer, const std::string& orderID);

    PaySuccesViewController();
    ~PaySuccesViewController() override;
    std::string typeName() const override { return "PaySuccesViewController"; }
    void viewDidLoad() override;
    // Dark status-bar text: the page keeps the light navigation bar.
    kit::StatusBarStyle preferredStatusBarStyle() const override { return kit::StatusBarStyle::Default; }

    const std::string& orderID() const { return _orderID; }
    void setOrderID(std::string orderID);

    void shareClick();
    void lookOrderClick();
    void backMainClick();

    const std::shared_ptr<kit::Button>& shareButton() const { return _shareButton; }
    const std::shared_ptr<kit::Button>& lookOrderButton() const { return _lookOrderButton; }
    const std::shared_ptr<kit::Button>& backMainButton() const { return _backMainButton; }
    const std::shared_ptr<ShareView>& shareView() const { return _shareView; }

private:
    void addSuccessMark(double top);
    void addButtons(double top);
    void leaveToTab(const kit::Value& reset);

    std::string _orderID;
    std::shared_ptr<ShareView> _shareView;
    std::shared_ptr<kit::Button> _shareButton;
    std::shared_ptr<kit::Button> _lookOrderButton;
    std::shared_ptr<kit::Button> _backMainButton;
};

}  // namespace kelvora
