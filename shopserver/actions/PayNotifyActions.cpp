// The shop's notify address ("/pay/notify", the success_callback of every payment payload), where
// the payment providers report a paid order. WeChat Pay posts an XML document signed with the
// merchant key (MD5), whose transaction the shop then confirms with WeChat Pay's order query, and
// expects an XML acknowledgement; Alipay posts a form signed with its own RSA key (checked with its
// public key, the setting alipay.provider.publickey) and expects the text "success". Only a notification whose signature holds and that reports a successful payment
// reaches the payment ledger, which alone marks orders paid.

#include <algorithm>

#include "kit/foundation/AlipayNotice.h"
#include "kit/foundation/Config.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/ParameterSignature.h"
#include "kit/foundation/PercentEscape.h"
#include "kit/foundation/XmlFields.h"
#include "shopserver/Registry.h"
#include "shopserver/Request.h"
#include "shopserver/ShopServer.h"
#include "shopserver/actions/Money.h"
#include "shopserver/actions/PaymentLedger.h"
#include "shopserver/actions/WxpayOrderQuery.h"

namespace shop {

namespace {

constexpr const char* kSuccess = "SUCCESS";
constexpr std::size_t kMaxFenDigits = 12;

Reply wechatAnswer(bool taken, const std::string& message) {
    kit::Value fields = kit::Value::dictionary({{"return_code", taken ? kSuccess : "FAIL"}, {"return_msg", message}});
    return Reply::raw(200, "text/xml; charset=utf-8", kit::XmlFields::cdataDocument(fields));
}

std::optional<long long> wholeFen(const std::string& text) {
    if (text.empty() || text.size() > kMaxFenDigits || text.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    return std::stoll(text);
}

// What makes a WeChat Pay notification unusable; empty when it is a signed report of a payment.
std::string wechatFault(const kit::Value& fields) {
    const kit::Config& settings = kit::Config::shared();
    std::string key = settings.get("wxpay.key");
    if (key.empty() || kit::ParameterSignature::sign(fields, key) != fields["sign"].stringValue()) return "签名错误";
    if (fields["appid"].stringValue() != settings.get("wechat.appid") ||
        fields["mch_id"].stringValue() != settings.get("wxpay.mchid")) {
        return "商户号与appid不匹配";
    }
    if (fields["return_code"].stringValue() != kSuccess || fields["result_code"].stringValue() != kSuccess) {
        return "支付未成功";
    }
    if (!wholeFen(fields["total_fee"].stringValue())) return "total_fee 有误";
    return {};
}

Reply wechatNotice(Request& q) {
    kit::Value fields = kit::XmlFields::parse(q.body());
    std::string fault = wechatFault(fields);
    if (!fault.empty()) return wechatAnswer(false, fault);
    NotifiedPayment payment{"wxpay", fields["out_trade_no"].stringValue(), fields["transaction_id"].stringValue(),
                            *wholeFen(fields["total_fee"].stringValue())};
    // The merchant key signs the notification, and the application holds that key too: only the
    // provider's own record of the transaction tells a payment from a forgery.
    if (!WxpayOrderQuery(q.server().baseAddress()).confirms(payment.transactionId, payment.tradeNo, payment.amountFen)) {
        return wechatAnswer(false, "交易不存在或未支付");
    }
    PaymentLedger::Result result = PaymentLedger(q.db()).take(payment);
    return wechatAnswer(result.acknowledged(), result.acknowledged() ? "OK" : result.refusal);
}

Reply alipayAnswer(bool taken) {
    return Reply::raw(200, "text/plain; charset=utf-8", taken ? kit::AlipayNotice::taken : kit::AlipayNotice::refused);
}

bool alipayReportsPayment(const kit::Value& fields) {
    std::string status = fields["trade_status"].stringValue();
    return (status == "TRADE_SUCCESS" || status == "TRADE_FINISHED") &&
           kit::AlipayNotice::holds(fields, kit::Config::shared().get("alipay.provider.publickey"));
}

// The posted form alone (a query the notify address carries is no part of the notification).
kit::Value formFields(const std::string& body) {
    kit::Value fields = kit::Value::dictionary();
    std::size_t at = 0;
    while (at <= body.size()) {
        std::size_t end = std::min(body.find('&', at), body.size());
        std::string pair = body.substr(at, end - at);
        std::replace(pair.begin(), pair.end(), '+', ' ');
        std::size_t equals = pair.find('=');
        if (equals != std::string::npos) {
            fields.set(kit::PercentEscape::unescape(pair.substr(0, equals)),
                       kit::PercentEscape::unescape(pair.substr(equals + 1)));
        }
        at = end + 1;
    }
    return fields;
}

Reply alipayNotice(Request& q) {
    kit::Value fields = formFields(q.body());
    std::optional<long long> fen = Money::exactFenOf(fields["total_fee"].stringValue());
    if (!fen || !alipayReportsPayment(fields)) return alipayAnswer(false);
    PaymentLedger::Result result = PaymentLedger(q.db()).take(
        {"alipay", fields["out_trade_no"].stringValue(), fields["trade_no"].stringValue(), *fen});
    if (!result.acknowledged()) kit::Log::print("shop: payment notification refused: ", result.refusal);
    return alipayAnswer(result.acknowledged());
}

Reply notify(Request& q) {
    bool xml = q.body().find("<xml") != std::string::npos && q.header("Content-Type").find("xml") != std::string::npos;
    return xml ? wechatNotice(q) : alipayNotice(q);
}

}  // namespace

void registerPayNotifyActions(Registry& registry) { registry.addRoute("POST", "/pay/notify", notify); }

}  // namespace shop
