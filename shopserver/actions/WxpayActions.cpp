// WeChat Pay's stand-in, on the shop server's own port: the unified order ("/pay/unifiedorder")
// and the payment that the WeChat application makes of a prepaid order ("/pay/apppay", after it
// read the order's amount from "/pay/apporder" for its confirm screen). Both
// speak XML as the provider does and check the MD5 signature with the merchant key that the
// provider keeps for the merchant (the settings wechat.appid, wxpay.mchid and wxpay.key).
//
// Unified order: a request that does not parse, lacks a field, names another merchant, is not
// signed with the key or names a notify_url other than the shop's own is answered return_code
// FAIL; an order the shop does not have (ORDERNOTEXIST), one that no longer awaits payment or that
// a prepay of it paid already (ORDERPAID, ORDERCLOSED) or one whose amount in fen is not the
// total_fee (PARAM_ERROR) is answered result_code FAIL; otherwise it is given the order's prepay
// at that amount: the one kept unpaid for it (its notify_url now the request's), or a new one
// recorded as NOTPAY, so that unified orders again and again keep one row per order. The payment makes the prepay SUCCESS with its transaction id, once per order whatever
// prepays it has, and only while the shop's order can take it; the payment stays made: its signed
// notification goes to the shop's notify route (in process) and is delivered again until the shop
// acknowledges it (see PaymentOutbox), and a payment the shop can never take is refunded (REFUND).
// The order query ("/pay/orderquery", by transaction_id) tells the merchant the state of a
// transaction, so that a notification is trusted only for a payment the provider made. The
// stand-in reads the shop's orders but never writes them: the shop's notify route marks its own
// order paid.

#include "shopserver/actions/WxpayActions.h"

#include <variant>

#include "kit/foundation/Config.h"
#include "kit/foundation/Date.h"
#include "kit/foundation/Digest.h"
#include "kit/foundation/ParameterSignature.h"
#include "kit/foundation/XmlFields.h"
#include "shopserver/LocalRoute.h"
#include "shopserver/Database.h"
#include "shopserver/Registry.h"
#include "shopserver/Request.h"
#include "shopserver/actions/Money.h"
#include "shopserver/actions/NotifyAddress.h"
#include "shopserver/actions/OrderState.h"
#include "shopserver/actions/PayableOrder.h"
#include "shopserver/actions/PaymentNotifier.h"
#include "shopserver/actions/PaymentOutbox.h"
#include "shopserver/actions/RandomText.h"

namespace shop {

namespace {

constexpr const char* kXml = "text/xml; charset=utf-8";
constexpr const char* kSuccess = "SUCCESS";
const char* const kRequiredFields[] = {"appid", "mch_id", "nonce_str", "body", "out_trade_no", "total_fee",
                                       "spbill_create_ip", "notify_url", "trade_type", "sign"};

struct Merchant {
    std::string appid = kit::Config::shared().get("wechat.appid");
    std::string mchid = kit::Config::shared().get("wxpay.mchid");
    std::string key = kit::Config::shared().get("wxpay.key");
};

Reply failed(const std::string& message) {
    return Reply::raw(200, kXml, kit::XmlFields::cdataDocument(
                                     kit::Value::dictionary({{"return_code", "FAIL"}, {"return_msg", message}})));
}

// A reply the merchant can check: the provider signs every field.
Reply signedReply(kit::Value fields, const Merchant& merchant) {
    fields.set("return_code", kSuccess);
    fields.set("return_msg", "OK");
    fields.set("appid", merchant.appid);
    fields.set("mch_id", merchant.mchid);
    fields.set("nonce_str", RandomText::hex(16));
    fields.set("sign", kit::ParameterSignature::sign(fields, merchant.key));
    return Reply::raw(200, kXml, kit::XmlFields::cdataDocument(fields));
}

// What is wrong with a unified-order request; empty when nothing is.
std::string requestFault(const kit::Value& fields, const Merchant& merchant) {
    if (merchant.key.empty()) return "商户未开通";
    for (const char* field : kRequiredFields) {
        if (fields[field].stringValue().empty()) return std::string("缺少参数") + field;
    }
    if (fields["appid"].stringValue() != merchant.appid || fields["mch_id"].stringValue() != merchant.mchid) {
        return "商户号与appid不匹配";
    }
    if (kit::ParameterSignature::sign(fields, merchant.key) != fields["sign"].stringValue()) return "签名错误";
    if (fields["trade_type"].stringValue() != "APP") return "交易类型错误";
    if (!Money::wholeFen(fields["total_fee"].stringValue())) return "total_fee 应为正整数（分）";
    return {};
}

// The provider posts only to the shop's own notify address.
std::string notifyFault(const kit::Value& fields, const ShopServer& server) {
    return NotifyAddress::isShops(fields["notify_url"].stringValue(), server) ? "" : "notify_url 不是商户的通知地址";
}

kit::Value refusal(const char* code, const char* description) {
    return kit::Value::dictionary({{"result_code", "FAIL"}, {"err_code", code}, {"err_code_des", description}});
}

kit::Value orderFaultRefusal(PayableOrder::Fault fault) {
    switch (fault) {
        case PayableOrder::Fault::None: return {};
        case PayableOrder::Fault::Missing: return refusal("ORDERNOTEXIST", "此交易订单号不存在");
        case PayableOrder::Fault::Closed: return refusal("ORDERCLOSED", "订单已关闭");
        case PayableOrder::Fault::Paid: return refusal("ORDERPAID", "该订单已支付");
        case PayableOrder::Fault::OtherAmount: return refusal("PARAM_ERROR", "total_fee 与订单金额不符");
    }
    return {};
}

bool prepayPaidFor(Database& db, const std::string& outTradeNo) {
    return !db.queryOne("SELECT 1 FROM wxpay_orders WHERE out_trade_no = ? AND state = ?", {outTradeNo, kSuccess}).isNil();
}

// The shop's order behind a unified order, as WeChat Pay would know it from the merchant: it must
// exist, await payment, cost exactly the total_fee and not be paid by an earlier prepay. Nil when
// it can be paid.
kit::Value orderRefusal(Request& request, const kit::Value& fields) {
    std::string tradeNo = fields["out_trade_no"].stringValue();
    kit::Value refused = orderFaultRefusal(PayableOrder::check(request.db(), tradeNo, *Money::wholeFen(fields["total_fee"].stringValue())));
    if (refused.isNil() && prepayPaidFor(request.db(), tradeNo)) return orderFaultRefusal(PayableOrder::Fault::Paid);
    return refused;
}

// The unpaid prepay kept for the order at this amount, made now when there is none; a unique key
// holds one per order and amount. The notify address becomes the request's: the shop's own, at
// the port it listens on now.
std::string keptPrepay(Database& db, const kit::Value& fields) {
    return db.queryOne("INSERT INTO wxpay_orders (prepay_id, out_trade_no, total_fee, notify_url) VALUES (?, ?, ?, ?) "
                       "ON CONFLICT (out_trade_no, total_fee) WHERE state = 'NOTPAY' "
                       "DO UPDATE SET notify_url = excluded.notify_url RETURNING prepay_id",
                       {"wx" + RandomText::hex(14), fields["out_trade_no"].stringValue(),
                        *Money::wholeFen(fields["total_fee"].stringValue()), fields["notify_url"].stringValue()})["prepay_id"]
        .stringValue();
}

Reply unifiedOrder(Request& request) {
    Merchant merchant;
    kit::Value fields = kit::XmlFields::parse(request.body());
    std::string fault = requestFault(fields, merchant);
    if (fault.empty()) fault = notifyFault(fields, request.server());
    if (!fault.empty()) return failed(fault);
    kit::Value refused = orderRefusal(request, fields);
    if (!refused.isNil()) return signedReply(refused, merchant);
    std::string prepayId = keptPrepay(request.db(), fields);
    return signedReply(kit::Value::dictionary({{"result_code", kSuccess}, {"prepay_id", prepayId},
                                               {"trade_type", "APP"}}),
                       merchant);
}

// A payment's transaction id follows from its prepay id ("wx..." -> "42..."), and back.
std::string transactionOf(const std::string& prepayId) { return "42" + prepayId.substr(2); }
std::string prepayOf(const std::string& transactionId) {
    return transactionId.starts_with("42") ? "wx" + transactionId.substr(2) : std::string();
}

// The notification of a paid prepay, signed as WeChat Pay signs it. Its transaction id follows
// from the prepay, so a payment repeated for the same prepay is the same transaction.
kit::Value paidNotice(const kit::Value& prepay, const Merchant& merchant) {
    kit::Value fields = kit::Value::dictionary({
        {"appid", merchant.appid},
        {"mch_id", merchant.mchid},
        {"nonce_str", RandomText::hex(16)},
        {"return_code", kSuccess},
        {"result_code", kSuccess},
        {"trade_type", "APP"},
        {"bank_type", "CFT"},
        {"fee_type", "CNY"},
        {"openid", "o" + kit::Digest::md5Hex(prepay["prepay_id"].stringValue()).substr(0, 27)},
        {"out_trade_no", prepay["out_trade_no"].stringValue()},
        {"total_fee", prepay["total_fee"].stringValue()},
        {"cash_fee", prepay["total_fee"].stringValue()},
        {"transaction_id", transactionOf(prepay["prepay_id"].stringValue())},
        {"time_end", kit::Date::format(kit::Date::now(), "yyyyMMddHHmmss")},
    });
    fields.set("sign", kit::ParameterSignature::sign(fields, merchant.key));
    return fields;
}

// The shop's notify route, called in process: the notice never waits for a client's turn.
NoticeAnswer merchantTook(ShopServer& server, const kit::Value& prepay) {
    std::optional<BoundedPost::Answer> answer =
        LocalRoute::post(server, server.resources(), "/pay/notify",
                         kit::XmlFields::cdataDocument(paidNotice(prepay, Merchant())), "text/xml");
    std::string code = answer && answer->status == 200 ? kit::XmlFields::parse(answer->body)["return_code"].stringValue() : "";
    if (code == kSuccess) return NoticeAnswer::Taken;
    return code == "FAIL" ? NoticeAnswer::Refused : NoticeAnswer::Unanswered;
}

// The prepaid order that a request the merchant signed for the WeChat application names; a failed
// reply when the signature does not hold or there is no such prepay.
std::variant<kit::Value, Reply> signedPrepay(Request& request) {
    Merchant merchant;
    kit::Value fields = kit::XmlFields::parse(request.body());
    if (merchant.key.empty() || fields["partnerid"].stringValue() != merchant.mchid ||
        kit::ParameterSignature::sign(fields, merchant.key) != fields["sign"].stringValue()) {
        return failed("签名错误");
    }
    kit::Value prepay = request.db().queryOne(
        "SELECT prepay_id, out_trade_no, total_fee, notify_url FROM wxpay_orders WHERE prepay_id = ?",
        {fields["prepayid"].stringValue()});
    if (prepay.isNil()) return failed("预支付交易单不存在");
    return prepay;
}

// The WeChat application shows what a prepaid order costs before the person confirms it.
Reply appOrder(Request& request) {
    auto found = signedPrepay(request);
    if (auto* refusal = std::get_if<Reply>(&found)) return std::move(*refusal);
    const kit::Value& prepay = std::get<kit::Value>(found);
    return Reply::raw(200, kXml, kit::XmlFields::cdataDocument(kit::Value::dictionary(
                                     {{"return_code", kSuccess}, {"total_fee", prepay["total_fee"].stringValue()}})));
}

// Takes the payment of the prepay: once per order, whatever prepays it has, and only while the
// shop's order can take it. The failed reply when it is not taken.
std::optional<Reply> takePayment(Request& request, const kit::Value& prepay) {
    Database& db = request.db();
    std::string outTradeNo = prepay["out_trade_no"].stringValue();
    std::optional<Reply> refused;
    db.transaction([&] {
        kit::Value fault = orderFaultRefusal(PayableOrder::check(db, outTradeNo, prepay["total_fee"].integerValue()));
        if (!fault.isNil() || prepayPaidFor(db, outTradeNo)) {
            refused = failed(fault.isNil() ? "该订单已支付" : fault["err_code_des"].stringValue());
            return;
        }
        if (db.run("UPDATE wxpay_orders SET state = ?, merchant_state = 'pending', next_notify_at = ? "
                   "WHERE prepay_id = ? AND state = 'NOTPAY'",
                   {kSuccess, PaymentOutbox::firstDue(request.server().paymentNotifier().schedule()), prepay["prepay_id"]}) != 1) {
            refused = failed("该订单已支付");
        }
    });
    return refused;
}

Reply paidAnswer(MerchantState state) {
    kit::Value fields = state == MerchantState::Refunded
                            ? kit::Value::dictionary({{"return_code", kSuccess},
                                                      {"result_code", "FAIL"},
                                                      {"err_code", "REFUNDED"},
                                                      {"err_code_des", "商户未能接受这笔支付，款项已原路退回"}})
                            : kit::Value::dictionary({{"return_code", kSuccess},
                                                      {"result_code", kSuccess},
                                                      {"merchant_state", PaymentOutbox::text(state)}});
    return Reply::raw(200, kXml, kit::XmlFields::cdataDocument(fields));
}

// The WeChat application pays a prepaid order with the request the merchant signed.
Reply appPay(Request& request) {
    auto found = signedPrepay(request);
    if (auto* refusal = std::get_if<Reply>(&found)) return std::move(*refusal);
    const kit::Value& prepay = std::get<kit::Value>(found);
    // A prepay recorded before its notify_url was checked may name any address: nothing is paid
    // for it, so nothing is ever posted there.
    if (!NotifyAddress::isShops(prepay["notify_url"].stringValue(), request.server())) return failed("notify_url 不是商户的通知地址");
    if (std::optional<Reply> refused = takePayment(request, prepay)) return std::move(*refused);
    return paidAnswer(request.server().paymentNotifier().deliver(wxpayOutbox(), prepay["prepay_id"].stringValue()));
}

// The merchant asks for the state of a transaction it was told of.
Reply orderQuery(Request& request) {
    Merchant merchant;
    kit::Value fields = kit::XmlFields::parse(request.body());
    if (merchant.key.empty() || fields["appid"].stringValue() != merchant.appid ||
        fields["mch_id"].stringValue() != merchant.mchid ||
        kit::ParameterSignature::sign(fields, merchant.key) != fields["sign"].stringValue()) {
        return failed("签名错误");
    }
    std::string transactionId = fields["transaction_id"].stringValue();
    kit::Value prepay = request.db().queryOne("SELECT out_trade_no, total_fee, state FROM wxpay_orders WHERE prepay_id = ?",
                                              {prepayOf(transactionId)});
    if (prepay.isNil()) return signedReply(refusal("ORDERNOTEXIST", "此交易订单号不存在"), merchant);
    return signedReply(kit::Value::dictionary({{"result_code", kSuccess},
                                               {"trade_state", prepay["state"].stringValue()},
                                               {"transaction_id", transactionId},
                                               {"out_trade_no", prepay["out_trade_no"].stringValue()},
                                               {"total_fee", prepay["total_fee"].stringValue()}}),
                       merchant);
}

}  // namespace

const PaymentOutbox& wxpayOutbox() {
    static const PaymentOutbox outbox({"wxpay_orders", "prepay_id", kSuccess, "REFUND"}, merchantTook,
                                      [](const kit::Value& prepay) {
                                          return NotifiedPayment{"wxpay", prepay["out_trade_no"].stringValue(),
                                                                 transactionOf(prepay["prepay_id"].stringValue()),
                                                                 prepay["total_fee"].integerValue()};
                                      });
    return outbox;
}

void registerWxpayActions(Registry& registry) {
    registry.addRoute("POST", "/pay/unifiedorder", unifiedOrder);
    registry.addRoute("POST", "/pay/apporder", appOrder);
    registry.addRoute("POST", "/pay/apppay", appPay);
    registry.addRoute("POST", "/pay/orderquery", orderQuery);
}

}  // namespace shop
