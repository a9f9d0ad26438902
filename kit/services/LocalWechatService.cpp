#include "kit/services/LocalWechatService.h"

#include "kit/foundation/RunLoop.h"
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
    if (request.prepayId.empty() || request.package.empty() || request.sign.empty()) {
        RunLoop::main().post([weakState] {
            if (auto state = weakState.lock()) returnToApplication(state, WXErrCodeCommon);
        });
        return true;
    }
    ServicePrompt::ask("微信支付", "确认支付？", CancelTitle, ConfirmTitle, [weakState](bool confirmed) {
        if (auto state = weakState.lock()) returnToApplication(state, confirmed ? WXSuccess : WXErrCodeUserCancel);
    });
    return true;
}

void LocalWechatService::returnToApplication(const std::shared_ptr<State>& state, int errCode) {
    if (!state->pending) return;
    WechatPayReq request = std::move(*state->pending);
    state->pending.reset();
    Value query = Value::dictionary({{"returnKey", request.prepayId}, {"ret", errCode}});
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
    if (response.errCode == WXErrCodeUserCancel) response.errStr = "用户取消";
    if (delegate) delegate->onResp(response);
    return true;
}

}  // namespace kit
