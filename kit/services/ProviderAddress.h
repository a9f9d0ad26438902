#pragma once
// ProviderAddress: whether a payment provider may be asked at an address. An answer of "paid" is
// believed, so only an address whose answer cannot be written by someone on the way is asked:
// https (its certificate verified), or plain http to this machine's own loopback.

#include <string>

namespace kit {

class ProviderAddress {
public:
    static bool isTrusted(const std::string& url);
};

}  // namespace kit
