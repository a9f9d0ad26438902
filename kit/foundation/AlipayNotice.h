#pragma once
// kit::AlipayNotice: the asynchronous notification Alipay posts to a merchant's notify_url when an
// order is paid (a form of texts: out_trade_no, trade_no, trade_status, total_fee in yuan, ...).
// Alipay signs it with its own RSA key: the signing text is "key=value" for every non-empty field
// but `sign` and `sign_type`, in ascending key order, joined by "&"; `sign` is the base64 RSA
// signature over SHA-1 of that text and `sign_type` is "RSA". The merchant checks it with Alipay's
// public key and answers the text "success" once it has taken the notification. Because the values
// are joined unescaped, fields whose keys or values hold "&" or "=" are neither signed nor taken.

#include <string>

#include "kit/foundation/Value.h"

namespace kit {

class AlipayNotice {
public:
    static constexpr const char* taken = "success";
    static constexpr const char* refused = "fail";

    static std::string signingText(const Value& fields);
    // False when a key, or a value but the signature's, holds "&" or "=".
    static bool isUnambiguous(const Value& fields);
    // The fields with `sign` and `sign_type` added; nil when the key cannot sign or the fields are
    // ambiguous.
    static Value sign(Value fields, const std::string& providerPrivateKeyBase64);
    static bool holds(const Value& fields, const std::string& providerPublicKeyBase64);
    // The form body of a notification (application/x-www-form-urlencoded).
    static std::string formBody(const Value& fields);
    // The fields of a form body; a pair without "=" is left out.
    static Value parseForm(const std::string& body);
};

}  // namespace kit
