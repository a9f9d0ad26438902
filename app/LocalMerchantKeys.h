#pragma once
// LocalMerchantKeys: throw-away payment keys for a run on the local shop server. When the settings
// hold no Alipay key pair (the merchant's, and Alipay's own that signs its notifications to the
// shop) or WeChat Pay API key, the first start makes them (RSA keys of 1024 bits, 32 random
// lower-case letters) and keeps them in kelvora.conf of the application's home
// folder, owner-only; later starts read them from there. Keys the settings already hold are kept
// as they are, and nothing is made when a real shop server is used.

#include <string>

namespace kelvora {

class LocalMerchantKeys {
public:
    static constexpr const char* fileName = "kelvora.conf";

    // False, with a message, when the keys can be neither read nor made.
    static bool prepare(std::string& error);
    static std::string path();
};

}  // namespace kelvora
