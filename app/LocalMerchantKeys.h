#pragma once
// LocalMerchantKeys: throw-away payment keys for a run on the local shop server, and the secret
// its social-login stand-in signs with. When the settings hold no merchant's Alipay key pair,
// WeChat Pay API key or social-login secret, the first start makes them (RSA keys of 1024 bits, 32 random lower-case letters each) and
// keeps them in kelvora.conf of the application's home folder, owner-only; later starts read them
// from there, so the installation keeps one value that the stand-ins and the embedded server both
// read. Keys the settings already hold are kept as they are, and nothing is made when a real shop
// server is used. Alipay's own key pair is no setting: the provider's stand-in keeps it in the shop
// server's data folder.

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
