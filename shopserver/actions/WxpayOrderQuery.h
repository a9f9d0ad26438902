#pragma once
// WxpayOrderQuery: the merchant's question to WeChat Pay before it trusts a payment notification
// (the notification is signed with the merchant key, which the application also holds): does the
// provider have this transaction, paid, for this order and this amount? The question goes to
// "/pay/orderquery" beside the configured unified-order address (wxpay.endpoint), a bounded HTTP
// call, or to the local stand-in on this server, in process, when none is configured; the answer
// must carry the provider's sign.

#include <optional>
#include <string>

namespace shop {

class ShopServer;

class WxpayOrderQuery {
public:
    explicit WxpayOrderQuery(ShopServer& server) : _server(server) {}

    bool confirms(const std::string& transactionId, const std::string& tradeNo, long long totalFee) const;

private:
    std::optional<std::string> ask(const std::string& question) const;

    ShopServer& _server;
};

}  // namespace shop
