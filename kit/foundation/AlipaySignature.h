#pragma once
// kit::AlipaySignature: checks a signed Alipay order string as Alipay does: the signature (the
// value of the last `sign` field, percent-escaped base64) must be an RSA signature over SHA-1
// (PKCS#1 v1.5) of the text before "&sign=", made with the private key of the merchant whose
// public key Alipay keeps (the setting alipay.publickey, the base64 text of its DER form).

#include <string>

namespace kit {

class AlipaySignature {
public:
    static bool holds(const std::string& orderString, const std::string& publicKeyBase64);
};

}  // namespace kit
