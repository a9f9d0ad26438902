#pragma once
// RSADataSigner: signs with RSA over SHA-1 (PKCS#1 v1.5) using the merchant's private key, given
// as the base64 text of its PKCS#8 form. The key is wrapped into PEM text in memory and read from
// there; no key file is written. The signature is base64 text, percent-escaped for the order
// string.

#include <memory>
#include <optional>
#include <string>

#include "kit/foundation/Value.h"
#include "ordering/DataSigner.h"

namespace kelvora {

class RSADataSigner : public DataSigner {
public:
    explicit RSADataSigner(std::string privateKey);
    ~RSADataSigner() override;

    std::string algorithmName() const override { return "RSA"; }
    std::optional<std::string> signString(const std::string& text) const override;

    // The PEM text of a key: begin marker, the key's characters without CR/LF with a newline after
    // every 79th, a newline and the end marker (no newline after it).
    static std::string formatPrivateKey(const std::string& key);
    // Percent-escapes everything but A-Z a-z 0-9 - . _ ~ (so "+/=" become "%2B%2F%3D").
    static std::string urlEncodedString(const std::string& text);
    // The raw signature, or nothing when the PEM holds no RSA key that passes its check.
    static std::optional<kit::Bytes> rsaSignSHA1WithPrivateKey(const std::string& bytes, const std::string& pem);

private:
    std::string _privateKey;
};

std::shared_ptr<DataSigner> makeRSADataSigner(const std::string& privateKey);

}  // namespace kelvora
