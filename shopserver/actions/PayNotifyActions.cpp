// The shop's notify address ("/pay/notify", the success_callback of every payment payload), where
// the payment providers report a paid order. WeChat Pay posts an XML document signed with the
// merchant key (MD5), whose transaction the shop then confirms with WeChat Pay's order query, and
// expects an XML acknowledgement; Alipay posts a form signed with its own RSA key (its stand-in
// on this server keeps the key in the data folder), whose trade the shop then confirms with
// Alipay's trade query, and expects the text "success". Only a notification whose signature holds,
// that reports a successful payment and that its provider confirms reaches the payment ledger,
// which alone marks orders paid.

#include "kit/foundation/AlipayNotice.h"
#include "kit/foundation/Config.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/ParameterSignature.h"
#include "kit/foundation/RsaSha1.h"
#include "kit/foundation/XmlFields.h"
#include "shopserver/Registry.h"
#include "shopserver/Request.h"
#include "shopserver/ShopServer.h"
#include "shopserver/actions/AlipayTradeQuery.h"
#include "shopserver/actions/Money.h"
#include "shopserver/actions/PaymentLedger.h"
#include "shopserver/actions/WxpayOrderQuery.h"

namespace shop {

namespace {

constexpr const char* kSuccess = "SUCCESS";

Reply wechatAnswer(bool taken, const std::string& message) {
    kit::Value fields = kit::Value::dictionary({{"return_code", taken ? kSuccess : "FAIL"}, {"return_msg", message}});
    return Reply::raw(200, "text/xml; charset=utf-8", kit::XmlFields::cdataDocument(fields));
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
    if (!Money::wholeFen(fields["total_fee"].stringValue())) return "total_fee 有误";
    return {};
}

Reply wechatNotice(Request& q) {
    kit::Value fields = kit::XmlFields::parse(q.body());
    std::string fault = wechatFault(fields);
    if (!fault.empty()) return wechatAnswer(false, fault);
    NotifiedPayment payment{"wxpay", fields["out_trade_no"].stringValue(), fields["transaction_id"].stringValue(),
                            *Money::wholeFen(fields["total_fee"].stringValue())};
    // The merchant key signs the notification, and the application holds that key too: only the
    // provider's own record of the transaction tells a payment from a forgery.
    if (!WxpayOrderQuery(q.server()).confirms(payment.transactionId, payment.tradeNo, payment.amountFen)) {
        return wechatAnswer(false, "交易不存在或未支付");
    }
    PaymentLedger::Result result = PaymentLedger(q.db()).take(payment);
    return wechatAnswer(result.acknowledged(), result.acknowledged() ? "OK" : result.refusal);
}

Reply alipayAnswer(bool taken) {
    return Reply::raw(200, "text/plain; charset=utf-8", taken ? kit::AlipayNotice::taken : kit::AlipayNotice::refused);
}

bool alipayReportsPayment(const kit::Value& fields, const ShopServer& server) {
    std::string status = fields["trade_status"].stringValue();
    std::optional<std::string> providerKey = kit::RsaSha1::publicKeyOf(server.alipayProviderKey());
    return (status == "TRADE_SUCCESS" || status == "TRADE_FINISHED") && providerKey &&
           kit::AlipayNotice::holds(fields, *providerKey);
}

Reply alipayNotice(Request& q) {
    // The posted form alone: a query the notify address carries is no part of the notification.
    kit::Value fields = kit::AlipayNotice::parseForm(q.body());
    std::optional<long long> fen = Money::exactFenOf(fields["total_fee"].stringValue());
    if (!fen || !alipayReportsPayment(fields, q.server())) return alipayAnswer(false);
    NotifiedPayment payment{"alipay", fields["out_trade_no"].stringValue(), fields["trade_no"].stringValue(), *fen};
    // A signature proves only what Alipay signed; Alipay's own record says what was paid, for
    // which order.
    if (!AlipayTradeQuery(q.server()).confirms(payment.transactionId, payment.tradeNo, payment.amountFen)) {
        kit::Log::print("shop: Alipay does not confirm the notified trade");
        return alipayAnswer(false);
    }
    PaymentLedger::Result result = PaymentLedger(q.db()).take(payment);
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
