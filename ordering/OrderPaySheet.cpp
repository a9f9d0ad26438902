#include "ordering/OrderPaySheet.h"

#include "core/Utility.h"
#include "core/ZTNetRequest.h"
#include "kit/ui/ActionSheet.h"
#include "kit/ui/Make.h"
#include "ordering/PaymentDispatch.h"

namespace kelvora {

void OrderPaySheet::show(kit::View& view, const kit::Value& payList, const std::string& orderId) {
    _payList = payList.copy();
    _orderId = orderId;
    std::vector<std::string> titles;
    for (const kit::Value& method : _payList.items()) titles.push_back(method["payment_name"].stringValue());
    auto sheet = kit::make<kit::ActionSheet>(std::string("请选择支付方式"), shared_from_this(), std::string("取消"),
                                             std::nullopt, titles);
    sheet->showInView(&view);
}

void OrderPaySheet::actionSheetClickedButtonAtIndex(kit::ActionSheet&, int buttonIndex) {
    if (buttonIndex < 0 || static_cast<std::size_t>(buttonIndex) >= _payList.count()) return;
    kit::Value method = _payList[static_cast<std::size_t>(buttonIndex)];
    kit::Value parameters = kit::Value::dictionary(
        {{"c", "order.gotopay"}, {"oid", _orderId}, {"payid", method["payment_id"].stringValue()}});
    std::string code = method["payment_code"].stringValue();
    ZTNetRequest::request().requestAction("", parameters, "", false, [code](kit::Value reply) {
        if (code == "alipay") PaymentDispatch::sendAlipay(reply["msg"]);
        if (code == "wxpay") PaymentDispatch::sendWXPay(reply["msg"]);
    });
}

}  // namespace kelvora
