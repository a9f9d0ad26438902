#pragma once
// OrderPaySheet: paying an unpaid order later, from the order list or the order detail: the
// sheet of the payment methods ("请选择支付方式"), then order.gotopay for the chosen method and
// the order the sheet was opened for, whose payment payload goes to Alipay or WeChat Pay. The
// result comes back as ORDER_PAY_NOTIFICATION, told by the screen that showed the sheet
// (PayingScreen).

#include <memory>
#include <string>

#include "kit/foundation/Value.h"
#include "kit/ui/ActionSheetDelegate.h"
#include "kit/ui/ViewController.h"

namespace kelvora {

class OrderPaySheet : public kit::ActionSheetDelegate, public std::enable_shared_from_this<OrderPaySheet> {
public:
    // Shown on the screen the shopper pays on. The methods are those of the screen's latest
    // answer; they and the order are kept as they are now, so a reload while the sheet is open
    // changes neither.
    void show(const std::shared_ptr<kit::ViewController>& screen, const kit::Value& payList, const std::string& orderId);
    void actionSheetClickedButtonAtIndex(kit::ActionSheet& sheet, int buttonIndex) override;

    const std::string& orderId() const { return _orderId; }

private:
    std::weak_ptr<kit::ViewController> _screen;
    kit::Value _payList;
    std::string _orderId;
};

}  // namespace kelvora
