#include "kit/services/LocalWechatService.h"

#include "kit/foundation/Config.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/ParameterSignature.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/XmlFields.h"
#include "kit/net/HttpClient.h"
#include "kit/services/ProviderAddress.h"
#include "kit/services/ProviderAnswer.h"
#include "kit/services/ReturnUrl.h"
#include "kit/services/ServiceLog.h"
#include "kit/services/ServicePrompt.h"
#include "kit/ui/Application.h"

namespace kit {
namespace {

void record(std::string name, Value arguments) {
    ServiceLog::shared().record("wechat", std::move(name), std::move(arguments));
}

Value requestValue(const WechatPayReq& request) {
    return Value::dictionary({
        {"openId", request.openId},
        {"partnerId", request.partnerId},
        {"prepayId", request.prepayId},
        {"nonceStr", request.nonceStr},
        {"timeStamp", request.timeStamp},
        {"package", request.package},
        {"sign", request.sign},
    });
}

// The fields WeChat signs a payment request over, as the merchant named them.
Value signedFields(const WechatPayReq& request) {
    return Value::dictionary({
        {"appid", request.openId},
        {"noncestr", request.nonceStr},
        {"package", request.package},
        {"partnerid", request.partnerId},
        {"prepayid", request.prepayId},
        {"timestamp", std::to_string(request.timeStamp)},
    });
}

bool signatureHolds(const WechatPayReq& request) {
    std::string key = Config::shared().get("wxpay.key");
    return !key.empty() && ParameterSignature::sign(signedFields(request), key) == request.sign;
}

// Where WeChat Pay answers the WeChat application about a prepaid order ("apporder": what it
// costs; "apppay": take its payment): beside its unified-order address, when that is one whose
// answer nobody on the way could write.
std::string providerAddress(std::string_view route) {
    constexpr std::string_view unifiedOrder = "/pay/unifiedorder";
    std::string endpoint = Config::shared().get("wxpay.endpoint");
    if (!ProviderAddress::isTrusted(endpoint) || endpoint.size() < unifiedOrder.size() ||
        endpoint.compare(endpoint.size() - unifiedOrder.size(), unifiedOrder.size(), unifiedOrder) != 0) {
        return {};
    }
    return endpoint.substr(0, endpoint.size() - unifiedOrder.size()) + "/pay/" + std::string(route);
}

std::string signedRequestBody(const WechatPayReq& request) {
    Value fields = signedFields(request);
    fields.set("sign", request.sign);
    return XmlFields::cdataDocument(fields);
}

// "¥12.50" of an amount in fen; empty for anything that is not a whole number of fen.
std::string yuanText(const std::string& fen) {
    if (fen.empty() || fen.size() > 15 || fen.find_first_not_of("0123456789") != std::string::npos) return {};
    long long value = std::stoll(fen);
    std::string cents = std::to_string(value % 100);
    return "¥" + std::to_string(value / 100) + "." + (cents.size() < 2 ? "0" : "") + cents;
}

// The confirm screen names the amount WeChat Pay holds for the prepaid order, as the WeChat
// application does; without a provider to ask (a test of the client alone) or its answer, only
// the question.
void askToConfirm(const WechatPayReq& request, ServicePrompt::Answer answer) {
    constexpr const char* question = "确认支付？";
    std::string address = providerAddress("apporder");
    if (address.empty()) return ServicePrompt::ask("微信支付", question, LocalWechatService::CancelTitle,
                                                   LocalWechatService::ConfirmTitle, std::move(answer));
    HttpRequest post = HttpRequest::rawPost(address, signedRequestBody(request), "text/xml");
    post.timeoutSeconds = 5;
    HttpClient::shared().send(std::move(post), [answer = std::move(answer)](const HttpResponse& response) mutable {
        std::string amount = response.ok() ? yuanText(XmlFields::parse(response.text())["total_fee"].stringValue()) : "";
        ServicePrompt::ask("微信支付", amount.empty() ? question : std::string(question) + "\n" + amount,
                           LocalWechatService::CancelTitle, LocalWechatService::ConfirmTitle, std::move(answer));
    });
}

// WeChat Pay holds the order paid already: ORDERPAID, or the refusal of a payment in its words.
bool saysAlreadyPaid(const Value& answer) {
    return answer["err_code"].stringValue() == "ORDERPAID" || answer["return_msg"].stringValue() == "该订单已支付";
}

// What WeChat Pay's answer to a confirmed payment means to the payer. A payment WeChat Pay took is
// paid, whether or not the merchant has acknowledged it yet. A refund is a failure told in WeChat
// Pay's own words. Without a whole answer the payment may have been made (the request went out,
// its answer was lost or cut short): unconfirmed, never failed; only a connection that was never
// made cannot have paid anything. An order WeChat Pay holds paid already is unconfirmed too: the
// money is with WeChat Pay, the shop may not have it yet.
LocalWechatService::Outcome settlement(const HttpResponse& response) {
    switch (ProviderAnswer::of(response)) {
    case ProviderAnswer::Reach::NeverReached:
        Log::print("wechat: WeChat Pay could not be reached (", response.error, ")");
        return {WXErrCodeCommon, ""};
    case ProviderAnswer::Reach::MayHaveTaken:
        Log::print("wechat: WeChat Pay's answer to the payment was lost (", response.error, ")");
        return {WXErrCodeUnconfirmed, ""};
    case ProviderAnswer::Reach::Answered:
        break;
    }
    Value answer = XmlFields::parse(response.text());
    std::string returnCode = answer["return_code"].stringValue();
    if (returnCode.empty()) {
        Log::print("wechat: WeChat Pay did not answer the payment (", response.error, ")");
        return {WXErrCodeUnconfirmed, ""};
    }
    if (returnCode == "SUCCESS" && answer["result_code"].stringValue() != "FAIL") return {WXSuccess, ""};
    if (saysAlreadyPaid(answer)) {
        Log::print("wechat: WeChat Pay holds the order paid already");
        return {WXErrCodeUnconfirmed, ""};
    }
    Log::print("wechat: WeChat Pay did not take the payment (", answer["return_msg"].stringValue(),
               answer["err_code_des"].stringValue(), ")");
    if (answer["err_code"].stringValue() == "REFUNDED") return {WXErrCodeCommon, answer["err_code_des"].stringValue()};
    return {WXErrCodeCommon, ""};
}

// The confirmed payment goes to WeChat Pay, which marks the prepaid order paid; without a provider
// address (none, or none to trust) nobody can take it, and it is refused, as Alipay's client
// refuses without its gateway.
// The answer comes on a later turn of the main loop, so a slow WeChat Pay holds no screen;
// meanwhile the application is told that the payment waits.
void settleWithProvider(const WechatPayReq& request, std::function<void(LocalWechatService::Outcome)> done) {
    std::string address = providerAddress("apppay");
    if (address.empty()) {
        Log::print("wechat: no WeChat Pay endpoint is configured (https, or http on this machine); the payment is not made");
        return done({WXErrCodeCommon, ""});
    }
    HttpRequest post = HttpRequest::rawPost(address, signedRequestBody(request), "text/xml");
    post.timeoutSeconds = 5;
    ServicePrompt::waitOnProvider(std::move(post), [done = std::move(done)](const HttpResponse& response) {
        done(settlement(response));
    });
}

}  // namespace

LocalWechatService::LocalWechatService() : _state(std::make_shared<State>()) {}

bool LocalWechatService::isWXAppInstalled() const {
    record("isWXAppInstalled", Value::dictionary());
    return _state->installed;
}

bool LocalWechatService::isWXAppSupportApi() const {
    record("isWXAppSupportApi", Value::dictionary());
    return _state->installed && _state->supported;
}

// WeChat returns to the application under its application id ("wx..."), so a request without one
// cannot be answered and is refused, as is one while another payment is open.
bool LocalWechatService::sendReq(const WechatPayReq& request) {
    record("sendReq", requestValue(request));
    if (!_state->installed || !_state->supported || request.openId.empty() || _state->pending) return false;
    _state->pending = request;
    std::weak_ptr<State> weakState = _state;
    if (request.prepayId.empty() || request.package.empty() || !signatureHolds(request)) {
        RunLoop::main().post([weakState] {
            if (auto state = weakState.lock()) returnToApplication(state, {WXErrCodeCommon, ""});
        });
        return true;
    }
    askToConfirm(request, [weakState](bool confirmed) {
        auto state = weakState.lock();
        if (!state) return;
        if (!confirmed) return returnToApplication(state, {WXErrCodeUserCancel, ""});
        if (!state->pending) return;
        settleWithProvider(*state->pending, [weakState](Outcome outcome) {
            if (auto waiting = weakState.lock()) returnToApplication(waiting, outcome);
        });
    });
    return true;
}

void LocalWechatService::returnToApplication(const std::shared_ptr<State>& state, const Outcome& outcome) {
    if (!state->pending) return;
    WechatPayReq request = std::move(*state->pending);
    state->pending.reset();
    Value query = Value::dictionary({{"returnKey", request.prepayId}, {"ret", outcome.errCode}});
    if (!outcome.errStr.empty()) query.set("errStr", outcome.errStr);
    Application::shared().handleOpenURL(ReturnUrl::make(request.openId, "pay", query), SourceApplication);
}

bool LocalWechatService::handleOpenURL(const std::string& url, WechatApiDelegate* delegate) {
    record("handleOpenURL", Value::dictionary({{"url", url}}));
    std::optional<ReturnUrl> parsed = ReturnUrl::parse(url);
    if (!parsed || parsed->scheme().rfind("wx", 0) != 0 || parsed->host() != "pay") return false;
    WechatPayResp response;
    // A pay URL without a readable result never counts as paid.
    std::string ret = parsed->query()["ret"].stringValue();
    std::string digits = ret.substr(!ret.empty() && ret[0] == '-' ? 1 : 0);
    bool readable = !digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos;
    response.errCode = readable ? parsed->query()["ret"].intValue() : WXErrCodeCommon;
    response.returnKey = parsed->query()["returnKey"].stringValue();
    response.errStr = response.errCode == WXErrCodeUserCancel ? "用户取消" : parsed->query()["errStr"].stringValue();
    if (delegate) delegate->onResp(response);
    return true;
}

}  // namespace kit
