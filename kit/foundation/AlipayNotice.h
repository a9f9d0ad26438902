#pragma once
// kit::AlipayNotice: the asynchronous notification Alipay posts to a merchant's notify_url when an
// order is paid (a form of texts: out_trade_no, trade_no, trade_status, total_fee in yuan, ...).
// Alipay signs it with its own RSA key: the signing text is "key=value" for every non-empty field
// but `sign` and `sign_type`, in ascending key order, joined by "&"; `sign` is the base64 RSA
// signature over SHA-1 of that text and `sign_type` is "RSA". The merchant checks it with Alipay's
// public key and answers the text "success" once it has taken the notification.

#include <string>

#include "kit/foundation/Value.h"

namespace kit {

class AlipayNotice {
public:
    static constexpr const char* taken = "success";
    static constexpr const char* refused = "fail";

    static std::string signingText(const Value& fields);
    // The fields with `sign` and `sign_type` added; nil when the key cannot sign.
    static Value sign(Value fields, const std::string& providerPrivateKeyBase64);
    static bool holds(const Value& fields, const std::string& providerPublicKeyBase64);
    // The form body of a notification (application/x-www-form-urlencoded).
    static std::string formBody(const Value& fields);
};

}  // namespace kit
