#include "core/PayResult.h"

#include "core/Notifications.h"
#include "kit/foundation/NotificationCenter.h"

namespace kelvora {

namespace {

constexpr int kAlipayPaid = 9000;
constexpr int kAlipayProcessing = 8000;
constexpr int kAlipayFailed = 4000;

}  // namespace

// Paid is the only success; being processed means the provider did not say, and the money may
// be gone, so the shopper is sent to the order's state rather than told it failed.
void PayResult::postAlipay(const kit::Value& result) {
    int status = result["resultStatus"].intValue();
    if (status == kAlipayPaid) return post("alipaySuccess", "");
    if (status == kAlipayProcessing) return post("alipayFail", Confirming);
    post("alipayFail", status == kAlipayFailed ? result["memo"].stringValue() : "");
}

void PayResult::postWechat(const kit::WechatPayResp& response) {
    if (response.errCode == kit::WXSuccess) return post("WXSuccess", "");
    if (response.errCode == kit::WXErrCodeUnconfirmed) return post("WXfail", Confirming);
    post("WXfail", response.errCode == kit::WXErrCodeCommon ? response.errStr : "");
}

void PayResult::post(const char* result, const std::string& message) {
    kit::Value userInfo = message.empty() ? kit::Value() : kit::Value::dictionary({{MessageKey, message}});
    kit::NotificationCenter::defaultCenter().post(ORDER_PAY_NOTIFICATION, result, userInfo);
}

bool PayResult::isSuccess(const kit::Value& result) {
    return result.stringValue() == "alipaySuccess" || result.stringValue() == "WXSuccess";
}

bool PayResult::isConfirming(const kit::Value& userInfo) { return userInfo[MessageKey].stringValue() == Confirming; }

std::string PayResult::failureMessage(const kit::Value& userInfo) {
    std::string message = userInfo[MessageKey].stringValue();
    return message.empty() ? Failed : message;
}

}  // namespace kelvora
