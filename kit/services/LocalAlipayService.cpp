#include "kit/services/LocalAlipayService.h"

#include "kit/foundation/AlipayNotice.h"
#include "kit/foundation/AlipaySignature.h"
#include "kit/foundation/Config.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/RunLoop.h"
#include "kit/net/HttpClient.h"
#include "kit/services/ReturnUrl.h"
#include "kit/services/ServiceLog.h"
#include "kit/services/ServicePrompt.h"
#include "kit/ui/Application.h"

namespace kit {
namespace {

constexpr const char* kPaid = "9000";
constexpr const char* kFailed = "4000";
constexpr const char* kRepeated = "5000";
constexpr const char* kCancelled = "6001";

void record(std::string name, Value arguments) {
    ServiceLog::shared().record("alipay", std::move(name), std::move(arguments));
}

// The confirmed payment goes to Alipay (the setting alipay.gateway), which records the trade and
// notifies the merchant before it answers; paid only when Alipay says so.
bool payWithProvider(const std::string& orderString) {
    std::string gateway = Config::shared().get("alipay.gateway");
    if (gateway.empty()) {
        Log::print("alipay: no Alipay gateway is configured; the payment is not made");
        return false;
    }
    HttpRequest post = HttpRequest::rawPost(gateway, orderString, "text/plain; charset=utf-8");
    post.timeoutSeconds = 10;
    HttpResponse response = HttpClient::shared().perform(std::move(post));
    Value answer = AlipayNotice::parseForm(response.text());
    bool paid = response.ok() && response.status == 200 && answer["code"].stringValue() == "10000";
    if (!paid) Log::print("alipay: Alipay did not take the payment (", answer["sub_msg"].stringValue(), response.error, ")");
    return paid;
}

}  // namespace

LocalAlipayService::LocalAlipayService() : _state(std::make_shared<State>()) {}

void LocalAlipayService::payOrder(const std::string& orderString, const std::string& fromScheme, Callback callback) {
    record("payOrder", Value::dictionary({{"orderString", orderString}, {"fromScheme", fromScheme}}));
    if (_state->pending) {
        Value repeated = result(kRepeated, "重复请求", "");
        RunLoop::main().post([callback, repeated] {
            if (callback) callback(repeated);
        });
        return;
    }
    _state->pending = callback ? std::move(callback) : [](const Value&) {};
    _state->scheme = fromScheme;
    OrderFields fields = parseOrder(orderString);
    std::weak_ptr<State> weakState = _state;
    if (!AlipayOrderString::looksSigned(fields) || !AlipaySignature::holds(orderString, Config::shared().get("alipay.publickey"))) {
        RunLoop::main().post([weakState] {
            if (auto state = weakState.lock()) deliver(state, result(kFailed, "订单信息无效", ""));
        });
        return;
    }
    std::string message = fieldOf(fields, "subject") + "\n¥" + fieldOf(fields, "total_fee");
    std::string paidText = paidResultText(fields);
    ServicePrompt::ask("支付宝", message, CancelTitle, ConfirmTitle, [weakState, paidText, orderString](bool confirmed) {
        auto state = weakState.lock();
        if (!state) return;
        if (!confirmed) return deliver(state, result(kCancelled, "用户中途取消", ""));
        bool taken = payWithProvider(orderString);
        deliver(state, taken ? result(kPaid, "", paidText) : result(kFailed, "订单支付失败", ""));
    });
}

// The Alipay application returns to the application by its URL; the result then reaches the
// waiting callback through processOrderWithPaymentResult, or, when the application did not hand
// the URL over, directly.
void LocalAlipayService::deliver(const std::shared_ptr<State>& state, const Value& result) {
    if (!state->scheme.empty()) {
        Application::shared().handleOpenURL(ReturnUrl::make(state->scheme, "safepay", result), SourceApplication);
    }
    if (!state->pending) return;
    Callback callback = std::move(state->pending);
    state->pending = nullptr;
    callback(result);
}

bool LocalAlipayService::processOrderWithPaymentResult(const std::string& url, Callback standbyCallback) {
    record("processOrderWithPaymentResult", Value::dictionary({{"url", url}}));
    std::optional<ReturnUrl> parsed = ReturnUrl::parse(url);
    if (!parsed || parsed->host() != "safepay") return false;
    const Value& query = parsed->query();
    Value answer =
        result(query["resultStatus"].stringValue(), query["memo"].stringValue(), query["result"].stringValue());
    Callback callback = std::move(_state->pending);
    _state->pending = nullptr;
    if (!callback) callback = std::move(standbyCallback);
    if (callback) callback(answer);
    return true;
}

Value LocalAlipayService::result(const std::string& status, const std::string& memo, const std::string& text) {
    return Value::dictionary({{"resultStatus", status}, {"memo", memo}, {"result", text}});
}

LocalAlipayService::OrderFields LocalAlipayService::parseOrder(const std::string& orderString) {
    return AlipayOrderString::parse(orderString);
}

std::string LocalAlipayService::fieldOf(const OrderFields& fields, const std::string& key) {
    return AlipayOrderString::field(fields, key);
}

// The paid order as Alipay reports it: the order's fields without its signature, and success.
std::string LocalAlipayService::paidResultText(const OrderFields& fields) {
    std::string text;
    for (const auto& [key, value] : fields) {
        if (key == "sign" || key == "sign_type") continue;
        text += (text.empty() ? "" : "&") + key + "=\"" + value + "\"";
    }
    return text + "&success=\"true\"";
}

}  // namespace kit
