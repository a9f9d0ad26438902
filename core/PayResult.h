#pragma once
// PayResult: the end of a payment as the screens learn it, ORDER_PAY_NOTIFICATION. Its object is
// the result ("alipaySuccess", "alipayFail", "WXSuccess" or "WXfail"); for a payment that did not
// succeed its user information may hold {"message": what the shopper should read instead of the
// plain failure}: the provider's own words for a refund, or, when the provider's answer was lost
// and it may have taken the money, or it holds the order paid already, that the result is being
// confirmed.

#include <string>

#include "kit/foundation/Value.h"
#include "kit/services/WechatMessages.h"

namespace kelvora {

class PayResult {
public:
    static constexpr const char* MessageKey = "message";
    static constexpr const char* Failed = "支付失败";
    static constexpr const char* Confirming = "支付结果确认中，请稍后在我的订单中查看";

    // From the Alipay client's result {resultStatus, memo}.
    static void postAlipay(const kit::Value& result);
    // From WeChat's payment response.
    static void postWechat(const kit::WechatPayResp& response);

    static bool isSuccess(const kit::Value& result);
    // The provider may hold the payment (its answer was lost, or it holds the order paid already):
    // the order's screens read its state from the shop again.
    static bool isConfirming(const kit::Value& userInfo);
    // What a screen tells the shopper of a payment that did not succeed.
    static std::string failureMessage(const kit::Value& userInfo);

private:
    static void post(const char* result, const std::string& message);
};

}  // namespace kelvora
