#pragma once
// kit::RsaSha1: RSA signatures over SHA-1 (PKCS#1 v1.5) with keys given as one-line base64 texts:
// a private key in its PKCS#8 DER form, a public key in its SubjectPublicKeyInfo DER form (the
// forms the payment settings hold).

#include <optional>
#include <string>

#include "kit/foundation/Value.h"

namespace kit {

class RsaSha1 {
public:
    // The signature of the text's bytes; nothing when the key is not a usable RSA private key.
    static std::optional<Bytes> sign(const std::string& text, const std::string& privateKeyBase64);
    static bool verify(const std::string& text, const Bytes& signature, const std::string& publicKeyBase64);

    // A new private key of the given size; nothing when no key can be made.
    static std::optional<std::string> makePrivateKey(int bits = 1024);
    // The public half of a private key; nothing when the text is not a usable RSA private key.
    static std::optional<std::string> publicKeyOf(const std::string& privateKeyBase64);
};

}  // namespace kit
