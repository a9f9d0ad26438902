#pragma once
// The in-process Alipay client: records its calls in the ServiceLog under "alipay" and stands
// for the Alipay application. A payment shows the order's subject and amount on a confirm screen
// ("确认支付" / "取消"); the answer returns to the application as the URL
// "<fromScheme>://safepay/?resultStatus=...&memo=...&result=..." opened on kit::Application,
// whose delegate hands it to processOrderWithPaymentResult, which calls the payment's callback.
// When the application does not hand the URL back, the callback is called all the same, as the
// client does when it pays without the Alipay application.
// A confirmed payment goes to Alipay (the setting alipay.gateway: Alipay's stand-in on the shop
// server), which notifies the merchant before it answers, on a worker thread: the screens keep
// answering while it waits (ServicePrompt::ProviderWaitNotification tells the application). It is
// paid ("9000") when Alipay recorded the trade (code 10000, acknowledged by the merchant or not),
// fails ("4000") when Alipay refused it (a refund's memo is Alipay's text: the money went back),
// and is being processed ("8000") when Alipay did not answer, since it may have been made, or
// holds the order paid already (ACQ.TRADE_HAS_SUCCESS). Only a connection never made to Alipay
// ("6002") surely paid nothing.
// Without a signed order (partner, out_trade_no, total_fee, sign, sign_type "RSA") whose signature
// holds for the merchant's public key (AlipaySignature) the answer is "4000" at once; a payment asked for while another waits is answered "5000".

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kit/foundation/AlipayOrderString.h"
#include "kit/net/HttpResponse.h"
#include "kit/services/AlipayService.h"

namespace kit {

class LocalAlipayService : public AlipayService {
public:
    static constexpr const char* SourceApplication = "com.alipay.iphoneclient";
    static constexpr const char* ConfirmTitle = "确认支付";
    static constexpr const char* CancelTitle = "取消";

    LocalAlipayService();

    void payOrder(const std::string& orderString, const std::string& fromScheme, Callback callback) override;
    bool processOrderWithPaymentResult(const std::string& url, Callback standbyCallback) override;

    bool isPaying() const { return static_cast<bool>(_state->pending); }

    using OrderFields = AlipayOrderString::Fields;
    // The fields of an order string (key="value"&key="value"), in order, quotes removed.
    static OrderFields parseOrder(const std::string& orderString);

private:
    struct State {
        Callback pending;
        std::string scheme;
    };
    static Value result(const std::string& status, const std::string& memo, const std::string& text);
    static std::string fieldOf(const OrderFields& fields, const std::string& key);
    static std::string paidResultText(const OrderFields& fields);
    static void deliver(const std::shared_ptr<State>& state, const Value& result);
    static void payWithProvider(const std::string& orderString, const std::string& paidText,
                                std::function<void(const Value&)> done);
    static Value providerResult(const HttpResponse& response, const std::string& paidText);

    std::shared_ptr<State> _state;
};

}  // namespace kit
