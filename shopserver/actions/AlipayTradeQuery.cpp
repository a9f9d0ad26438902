#include "shopserver/actions/AlipayTradeQuery.h"

#include "kit/foundation/AlipayNotice.h"
#include "kit/foundation/PercentEscape.h"
#include "kit/foundation/RsaSha1.h"
#include "shopserver/LocalRoute.h"
#include "shopserver/ShopServer.h"
#include "shopserver/actions/Money.h"

namespace shop {

bool AlipayTradeQuery::confirms(const std::string& tradeNo, const std::string& outTradeNo, long long amountFen) const {
    // When no public key can be read from the configured provider key, or the trade number is
    // empty, the answer is false and nothing is posted.
    std::optional<std::string> providerKey = kit::RsaSha1::publicKeyOf(_server.alipayProviderKey());
    if (!providerKey || tradeNo.empty()) return false;
    std::optional<BoundedPost::Answer> reply = LocalRoute::post(
        _server, _server.resources(), "/alipay/query", "trade_no=" + kit::PercentEscape::escape(tradeNo), "application/x-www-form-urlencoded");
    // A failed post or any status other than 200 counts as not confirmed.
    if (!reply || reply->status != 200) return false;
    kit::Value answer = kit::AlipayNotice::parseForm(reply->body);
    // The fields are compared only after the signature check passes; total_fee is the only text
    // field turned into a number, by Money::exactFenOf, and that result must equal amountFen.
    return kit::AlipayNotice::holds(answer, *providerKey) && answer["code"].stringValue() == "10000" &&
           answer["trade_status"].stringValue() == "TRADE_SUCCESS" && answer["trade_no"].stringValue() == tradeNo &&
           answer["out_trade_no"].stringValue() == outTradeNo &&
           Money::exactFenOf(answer["total_fee"].stringValue()) == amountFen;
}

}  // namespace shop
