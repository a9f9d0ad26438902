// WeChat Pay's stand-in, on the shop server's own port: the unified order ("/pay/unifiedorder")
// and the payment that the WeChat application makes of a prepaid order ("/pay/apppay"). Both
// speak XML as the provider does and check the MD5 signature with the merchant key that the
// provider keeps for the merchant (the settings wechat.appid, wxpay.mchid and wxpay.key).
//
// Unified order: a request that does not parse, lacks a field, names another merchant or is not
// signed with the key is answered return_code FAIL; an order already paid is answered
// result_code FAIL (ORDERPAID); otherwise a prepay id is made and recorded as NOTPAY. The
// payment marks the recorded prepay SUCCESS, and the shop's order of that number paid.

#include <openssl/rand.h>

#include "kit/foundation/Config.h"
#include "kit/foundation/Digest.h"
#include "kit/foundation/ParameterSignature.h"
#include "kit/foundation/XmlFields.h"
#include "shopserver/Database.h"
#include "shopserver/Registry.h"
#include "shopserver/Request.h"

namespace shop {

namespace {

constexpr const char* kXml = "text/xml; charset=utf-8";
constexpr const char* kSuccess = "SUCCESS";
constexpr int kOrderPaidState = 20;
const char* const kRequiredFields[] = {"appid", "mch_id", "nonce_str", "body", "out_trade_no", "total_fee",
                                       "spbill_create_ip", "notify_url", "trade_type", "sign"};

struct Merchant {
    std::string appid = kit::Config::shared().get("wechat.appid");
    std::string mchid = kit::Config::shared().get("wxpay.mchid");
    std::string key = kit::Config::shared().get("wxpay.key");
};

std::string randomHex(std::size_t bytes) {
    kit::Bytes random(bytes);
    if (RAND_bytes(random.data(), static_cast<int>(random.size())) != 1) throw std::runtime_error("no random bytes");
    return kit::Digest::hex(random);
}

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
    fields.set("nonce_str", randomHex(16));
    fields.set("sign", kit::ParameterSignature::sign(fields, merchant.key));
    return Reply::raw(200, kXml, kit::XmlFields::cdataDocument(fields));
}

bool isWholeFen(const std::string& text) {
    return !text.empty() && text.size() <= 12 && text.find_first_not_of("0123456789") == std::string::npos &&
           std::stoll(text) > 0;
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
    if (!isWholeFen(fields["total_fee"].stringValue())) return "total_fee 应为正整数（分）";
    return {};
}

Reply unifiedOrder(Request& request) {
    Merchant merchant;
    kit::Value fields = kit::XmlFields::parse(request.body());
    std::string fault = requestFault(fields, merchant);
    if (!fault.empty()) return failed(fault);
    std::string tradeNo = fields["out_trade_no"].stringValue();
    if (!request.db().queryOne("SELECT 1 FROM wxpay_orders WHERE out_trade_no = ? AND state = ?", {tradeNo, kSuccess})
             .isNil()) {
        return signedReply(kit::Value::dictionary({{"result_code", "FAIL"}, {"err_code", "ORDERPAID"},
                                                   {"err_code_des", "该订单已支付"}}),
                           merchant);
    }
    std::string prepayId = "wx" + randomHex(14);
    request.db().run("INSERT INTO wxpay_orders (prepay_id, out_trade_no, total_fee, notify_url) VALUES (?, ?, ?, ?)",
                     {prepayId, tradeNo, std::stoll(fields["total_fee"].stringValue()),
                      fields["notify_url"].stringValue()});
    return signedReply(kit::Value::dictionary({{"result_code", kSuccess}, {"prepay_id", prepayId},
                                               {"trade_type", "APP"}}),
                       merchant);
}

// The WeChat application pays a prepaid order with the request the merchant signed.
Reply appPay(Request& request) {
    Merchant merchant;
    kit::Value fields = kit::XmlFields::parse(request.body());
    if (merchant.key.empty() || fields["partnerid"].stringValue() != merchant.mchid ||
        kit::ParameterSignature::sign(fields, merchant.key) != fields["sign"].stringValue()) {
        return failed("签名错误");
    }
    kit::Value order = request.db().queryOne("SELECT out_trade_no, state FROM wxpay_orders WHERE prepay_id = ?",
                                             {fields["prepayid"].stringValue()});
    if (order.isNil()) return failed("预支付交易单不存在");
    if (order["state"].stringValue() == kSuccess) return failed("该订单已支付");
    request.db().transaction([&] {
        request.db().run("UPDATE wxpay_orders SET state = ? WHERE prepay_id = ?", {kSuccess, fields["prepayid"]});
        request.db().run("UPDATE orders SET state = ? WHERE id = ? AND state < ?",
                         {kOrderPaidState, order["out_trade_no"], kOrderPaidState});
    });
    return Reply::raw(200, kXml, kit::XmlFields::cdataDocument(kit::Value::dictionary({{"return_code", kSuccess}})));
}

}  // namespace

void registerWxpayActions(Registry& registry) {
    registry.addRoute("POST", "/pay/unifiedorder", unifiedOrder);
    registry.addRoute("POST", "/pay/apppay", appPay);
}

}  // namespace shop
