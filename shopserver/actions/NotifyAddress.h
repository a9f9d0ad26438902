#pragma once
// The shop's own notify address, the only one the payment providers' stand-ins post to: a
// notification sent anywhere a client names would make the server a messenger to other hosts
// and to its own actions, and a slow address would hold the server's workers.

#include <string>

#include "shopserver/ShopServer.h"

namespace shop {

class NotifyAddress {
public:
    static std::string of(const ShopServer& server) { return server.baseAddress() + "pay/notify"; }
    static bool isShops(const std::string& url, const ShopServer& server) { return url == of(server); }
};

}  // namespace shop
