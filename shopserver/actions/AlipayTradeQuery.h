#pragma once
// AlipayTradeQuery: the shop's question to Alipay before it trusts a payment notification: does
// Alipay have this trade, paid, for this order and this amount? The question goes to Alipay's
// stand-in on this server ("/alipay/query"), in process, so that it never waits for a client's
// turn; the answer counts only when it carries Alipay's own signature.

#include <string>

namespace shop {

class ShopServer;

class AlipayTradeQuery {
public:
    explicit AlipayTradeQuery(ShopServer& server) : _server(server) {}

    bool confirms(const std::string& tradeNo, const std::string& outTradeNo, long long amountFen) const;

private:
    ShopServer& _server;
};

}  // namespace shop
