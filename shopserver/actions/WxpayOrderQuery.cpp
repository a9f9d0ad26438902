#include "shopserver/actions/WxpayOrderQuery.h"

#include "kit/foundation/Config.h"
#include "kit/foundation/ParameterSignature.h"
#include "kit/foundation/XmlFields.h"
#include "shopserver/BoundedPost.h"
#include "shopserver/LocalRoute.h"
#include "shopserver/ShopServer.h"
#include "shopserver/actions/RandomText.h"

namespace shop {

namespace {

constexpr std::string_view kUnifiedOrder = "/pay/unifiedorder";

}  // namespace

// The provider's answer to the question; nothing when it could not be asked or did not answer.
std::optional<std::string> WxpayOrderQuery::ask(const std::string& question) const {
    std::string endpoint = kit::Config::shared().get("wxpay.endpoint");
    std::optional<BoundedPost::Answer> reply;
    // With no endpoint configured, the question is answered in process by this server's own
    // "/pay/orderquery" route.
    if (endpoint.empty()) {
        reply = LocalRoute::post(_server, _server.resources(), "/pay/orderquery", question, "text/xml");
    } else if (endpoint.ends_with(kUnifiedOrder)) {
        std::string address = endpoint.substr(0, endpoint.size() - kUnifiedOrder.size()) + "/pay/orderquery";
        reply = BoundedPost().send(address, question, "text/xml");
    }
    // A missing reply and any status other than 200 are treated the same, as no answer.
    if (!reply || reply->status != 200) return std::nullopt;
    return reply->body;
}

bool WxpayOrderQuery::confirms(const std::string& transactionId, const std::string& tradeNo, long long totalFee) const {
    const kit::Config& settings = kit::Config::shared();
    std::string key = settings.get("wxpay.key");
    // Without a merchant key nothing can be signed or checked, so no payment is confirmed and the
    // provider is never asked.
    if (key.empty()) return false;
    kit::Value question = kit::Value::dictionary({{"appid", settings.get("wechat.appid")},
                                                  {"mch_id", settings.get("wxpay.mchid")},
                                                  {"nonce_str", RandomText::hex(16)},
                                                  {"transaction_id", transactionId}});
    question.set("sign", kit::ParameterSignature::sign(question, key));
    std::optional<std::string> reply = ask(kit::XmlFields::cdataDocument(question));
    if (!reply) return false;
    kit::Value answer = kit::XmlFields::parse(*reply);
    // The sign is recomputed over the answer's fields with the same key. The fee is compared as
    // decimal text, so a totalFee of 1999 must come back as "1999". A failure in any single check
    // refuses the payment.
    return kit::ParameterSignature::sign(answer, key) == answer["sign"].stringValue() &&
           answer["return_code"].stringValue() == "SUCCESS" && answer["result_code"].stringValue() == "SUCCESS" &&
           answer["trade_state"].stringValue() == "SUCCESS" && answer["transaction_id"].stringValue() == transactionId &&
           answer["out_trade_no"].stringValue() == tradeNo && answer["total_fee"].stringValue() == std::to_string(totalFee);
}

}  // namespace shop
