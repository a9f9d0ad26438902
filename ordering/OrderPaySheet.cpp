/*
 * Shows the payment-method sheet for an order that already exists and, once a method is picked,
 * sends order.gotopay for it. show keeps its own copy of the methods and the order id, and holds
 * the screen only weakly. The sheet then calls actionSheetClickedButtonAtIndex, which looks the
 * chosen row up in that same copy. The reply's msg goes to the sender that matches the method's
 * code.
 */
#include "ordering/OrderPaySheet.h"

#include "core/Utility.h"
#include "core/ZTNetRequest.h"
#include "kit/ui/ActionSheet.h"
#include "kit/ui/Make.h"
#include "ordering/PayingScreen.h"
#include "ordering/PaymentDispatch.h"

namespace kelvora {

void OrderPaySheet::show(const std::shared_ptr<kit::ViewController>& screen, const kit::Value& payList,
                         const std::string& orderId) {
    _screen = screen;
    _payList = payList.copy();
    _orderId = orderId;
    std::vector<std::string> titles;
    // Titles are built in list order, so button index i names _payList[i]; the click handler
    // depends on this.
    for (const kit::Value& method : _payList.items()) titles.push_back(method["payment_name"].stringValue());
    auto sheet = kit::make<kit::ActionSheet>(std::string("请选择支付方式"), shared_from_this(), std::string("取消"),
                                             std::nullopt, titles);
    sheet->showInView(screen->view().get());
}

void OrderPaySheet::actionSheetClickedButtonAtIndex(kit::ActionSheet&, int buttonIndex) {
    // Any index outside the method list is ignored, so nothing is sent.
    if (buttonIndex < 0 || static_cast<std::size_t>(buttonIndex) >= _payList.count()) return;
    kit::Value method = _payList[static_cast<std::size_t>(buttonIndex)];
    kit::Value parameters = kit::Value::dictionary(
        {{"c", "order.gotopay"}, {"oid", _orderId}, {"payid", method["payment_id"].stringValue()}});
    std::string code = method["payment_code"].stringValue();
    // The lambda holds the screen weakly, so if the screen is gone, lock yields null. Codes other
    // than alipay and wxpay still send the request but start no payment.
    ZTNetRequest::request().requestAction("", parameters, "", false, [code, screen = _screen](kit::Value reply) {
        if (code == "alipay" || code == "wxpay") PayingScreen::began(screen.lock());
        if (code == "alipay") PaymentDispatch::sendAlipay(reply["msg"]);
        if (code == "wxpay") PaymentDispatch::sendWXPay(reply["msg"]);
    });
}

}  // namespace kelvora
