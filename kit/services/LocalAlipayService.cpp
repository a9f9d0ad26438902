#include "kit/services/LocalAlipayService.h"

#include "kit/foundation/AlipayNotice.h"
#include "kit/foundation/AlipaySignature.h"
#include "kit/foundation/Config.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/RunLoop.h"
#include "kit/net/HttpClient.h"
#include "kit/services/ProviderAddress.h"
#include "kit/services/ProviderAnswer.h"
#include "kit/services/ReturnUrl.h"
#include "kit/services/ServiceLog.h"
#include "kit/services/ServicePrompt.h"
#include "kit/ui/Application.h"

namespace kit {
namespace {

constexpr const char* kPaid = "9000";
constexpr const char* kProcessing = "8000";
constexpr const char* kFailed = "4000";
constexpr const char* kRepeated = "5000";
constexpr const char* kCancelled = "6001";
constexpr const char* kNetworkError = "6002";
constexpr double kProviderTimeoutSeconds = 10;
constexpr const char* kAlreadyPaid = "ACQ.TRADE_HAS_SUCCESS";

void record(std::string name, Value arguments) {
    ServiceLog::shared().record("alipay", std::move(name), std::move(arguments));
}

}  // namespace

// The confirmed payment goes to Alipay (the setting alipay.gateway), which records the trade and
// notifies the merchant before it answers. The answer comes on a later turn of the main loop, so
// a slow Alipay holds no screen; meanwhile the application is told that the payment waits. A
// gateway whose answer could be written by someone on the way is not asked.
void LocalAlipayService::payWithProvider(const std::string& orderString, const std::string& paidText,
                                         std::function<void(const Value&)> done) {
    std::string gateway = Config::shared().get("alipay.gateway");
    if (!ProviderAddress::isTrusted(gateway)) {
        Log::print("alipay: no Alipay gateway is configured (https, or http on this machine); the payment is not made");
        return done(result(kFailed, "订单支付失败", ""));
    }
    HttpRequest post = HttpRequest::rawPost(gateway, orderString, "text/plain; charset=utf-8");
    post.timeoutSeconds = kProviderTimeoutSeconds;
    ServicePrompt::waitOnProvider(std::move(post), [paidText, done = std::move(done)](const HttpResponse& response) {
        done(providerResult(response, paidText));
    });
}

// What Alipay's answer means to the payer. A trade Alipay recorded as paid is paid, whether or
// not the merchant has acknowledged it yet (Alipay keeps notifying until it does). A refund is a
// failure told in Alipay's own words (the money went back). Without a whole answer the payment may
// have been made (the request went out, its answer was lost or cut short): it is being processed,
// never failed; only a connection that was never made cannot have paid anything. An order Alipay
// holds paid already is being processed too: the money is with Alipay, the shop may not have it yet.
Value LocalAlipayService::providerResult(const HttpResponse& response, const std::string& paidText) {
    switch (ProviderAnswer::of(response)) {
    case ProviderAnswer::Reach::NeverReached:
        Log::print("alipay: Alipay could not be reached (", response.error, ")");
        return result(kNetworkError, "网络连接出错", "");
    case ProviderAnswer::Reach::MayHaveTaken:
        Log::print("alipay: Alipay's answer to the payment was lost (", response.error, ")");
        return result(kProcessing, "正在处理中", "");
    case ProviderAnswer::Reach::Answered:
        break;
    }
    Value answer = AlipayNotice::parseForm(response.text());
    std::string code = answer["code"].stringValue();
    if (code.empty()) {
        Log::print("alipay: Alipay did not answer the payment (", response.error, ")");
        return result(kProcessing, "正在处理中", "");
    }
    if (code == "10000") return result(kPaid, "", paidText);
    std::string reason = answer["sub_msg"].stringValue();
    if (answer["sub_code"].stringValue() == kAlreadyPaid) {
        Log::print("alipay: Alipay holds the order paid already (", reason, ")");
        return result(kProcessing, reason, "");
    }
    Log::print("alipay: Alipay did not take the payment (", reason, ")");
    if (answer["sub_code"].stringValue() == "ACQ.TRADE_REFUNDED" && !reason.empty()) return result(kFailed, reason, "");
    return result(kFailed, "订单支付失败", "");
}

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
        payWithProvider(orderString, paidText, [weakState](const Value& answer) {
            if (auto waiting = weakState.lock()) deliver(waiting, answer);
        });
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
