#pragma once
// WxpayOrderQuery: the merchant's question to WeChat Pay before it trusts a payment notification
// (the notification is signed with the merchant key, which the application also holds): does the
// provider have this transaction, paid, for this order and this amount? The question goes to
// "/pay/orderquery" beside the configured unified-order address (wxpay.endpoint), or to the local
// stand-in on this server when none is configured; the answer must carry the provider's sign.

#include <string>

namespace shop {

class WxpayOrderQuery {
public:
    // localBase: this server's base address ("http://HOST:PORT/").
    explicit WxpayOrderQuery(std::string localBase);

    bool confirms(const std::string& transactionId, const std::string& tradeNo, long long totalFee) const;

private:
    std::string address() const;

    std::string _localBase;
};

}  // namespace shop
