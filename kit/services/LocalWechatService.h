#pragma once
// The in-process WeChat client: records its calls in the ServiceLog under "wechat" and stands
// for the WeChat application. A payment request shows a confirm screen ("确认支付" / "取消");
// the answer returns to the application as the URL "<appid>://pay/?returnKey=<prepayId>&ret=<code>"
// (the application id begins with "wx"; 0 paid, -2 cancelled) opened on kit::Application, whose
// delegate hands it to handleOpenURL, which gives the delegate a WechatPayResp. A request without
// prepay id or package, or whose signature does not hold for the merchant key (setting wxpay.key),
// returns -1 at once. A confirmed payment is taken by WeChat Pay (the "/pay/apppay" address beside
// the setting wxpay.endpoint; without it the payment is refused, -1), which marks the prepaid
// order paid, on a worker thread: the screens keep answering while it waits
// (ServicePrompt::ProviderWaitNotification tells the application). Paid (0) when WeChat Pay took
// it, acknowledged by the merchant or not; -1 when it refused (a refund's errStr, "errStr" in the
// URL, is WeChat Pay's text: the money went back) or was never reached; WXErrCodeUnconfirmed when
// its answer was lost, since it may have been made, or when it holds the order paid already
// (ORDERPAID, "该订单已支付"). Installed and supporting the interface unless a test says otherwise.

#include <memory>
#include <optional>
#include <string>

#include "kit/services/WechatService.h"

namespace kit {

class LocalWechatService : public WechatService {
public:
    static constexpr const char* SourceApplication = "com.tencent.xin";
    static constexpr const char* ConfirmTitle = "确认支付";
    static constexpr const char* CancelTitle = "取消";

    LocalWechatService();

    bool isWXAppInstalled() const override;
    bool isWXAppSupportApi() const override;
    bool sendReq(const WechatPayReq& request) override;
    bool handleOpenURL(const std::string& url, WechatApiDelegate* delegate) override;

    void setInstalled(bool installed) { _state->installed = installed; }
    void setApiSupported(bool supported) { _state->supported = supported; }
    bool isPaying() const { return _state->pending.has_value(); }

    // How a payment request ends, as WeChat tells the application.
    struct Outcome {
        int errCode = WXSuccess;
        std::string errStr;
    };

private:
    struct State {
        bool installed = true;
        bool supported = true;
        std::optional<WechatPayReq> pending;
    };
    static void returnToApplication(const std::shared_ptr<State>& state, const Outcome& outcome);

    std::shared_ptr<State> _state;
};

}  // namespace kit
