#include "shopserver/actions/WxpayOrderQuery.h"

#include <openssl/rand.h>

#include "kit/foundation/Config.h"
#include "kit/foundation/Digest.h"
#include "kit/foundation/ParameterSignature.h"
#include "kit/foundation/XmlFields.h"
#include "shopserver/BoundedPost.h"

namespace shop {

namespace {

constexpr std::string_view kUnifiedOrder = "/pay/unifiedorder";

std::string nonce() {
    kit::Bytes random(16);
    if (RAND_bytes(random.data(), static_cast<int>(random.size())) != 1) return "0";
    return kit::Digest::hex(random);
}

}  // namespace

WxpayOrderQuery::WxpayOrderQuery(std::string localBase) : _localBase(std::move(localBase)) {}

std::string WxpayOrderQuery::address() const {
    std::string endpoint = kit::Config::shared().get("wxpay.endpoint");
    if (endpoint.empty()) return _localBase + "pay/orderquery";
    if (!endpoint.ends_with(kUnifiedOrder)) return {};
    return endpoint.substr(0, endpoint.size() - kUnifiedOrder.size()) + "/pay/orderquery";
}

bool WxpayOrderQuery::confirms(const std::string& transactionId, const std::string& tradeNo, long long totalFee) const {
    const kit::Config& settings = kit::Config::shared();
    std::string key = settings.get("wxpay.key");
    std::string url = address();
    if (key.empty()) return false;
    kit::Value question = kit::Value::dictionary({{"appid", settings.get("wechat.appid")},
                                                  {"mch_id", settings.get("wxpay.mchid")},
                                                  {"nonce_str", nonce()},
                                                  {"transaction_id", transactionId}});
    question.set("sign", kit::ParameterSignature::sign(question, key));
    std::optional<BoundedPost::Answer> reply = BoundedPost().send(url, kit::XmlFields::cdataDocument(question), "text/xml");
    if (!reply || reply->status != 200) return false;
    kit::Value answer = kit::XmlFields::parse(reply->body);
    return kit::ParameterSignature::sign(answer, key) == answer["sign"].stringValue() &&
           answer["return_code"].stringValue() == "SUCCESS" && answer["result_code"].stringValue() == "SUCCESS" &&
           answer["trade_state"].stringValue() == "SUCCESS" && answer["transaction_id"].stringValue() == transactionId &&
           answer["out_trade_no"].stringValue() == tradeNo && answer["total_fee"].stringValue() == std::to_string(totalFee);
}

}  // namespace shop
