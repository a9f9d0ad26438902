#include "kit/foundation/AlipayNotice.h"

#include <optional>

#include "kit/foundation/Base64.h"
#include "kit/foundation/PercentEscape.h"
#include "kit/foundation/RsaSha1.h"

namespace kit {

std::string AlipayNotice::signingText(const Value& fields) {
    std::string text;
    for (const std::string& key : fields.keys()) {
        std::string value = fields[key].stringValue();
        if (key == "sign" || key == "sign_type" || value.empty()) continue;
        text += (text.empty() ? "" : "&") + key + "=" + value;
    }
    return text;
}

Value AlipayNotice::sign(Value fields, const std::string& providerPrivateKeyBase64) {
    std::optional<Bytes> signature = RsaSha1::sign(signingText(fields), providerPrivateKeyBase64);
    if (!signature) return {};
    fields.set("sign", Base64::encode(*signature));
    fields.set("sign_type", "RSA");
    return fields;
}

bool AlipayNotice::holds(const Value& fields, const std::string& providerPublicKeyBase64) {
    if (fields["sign_type"].stringValue() != "RSA") return false;
    std::optional<Bytes> signature = Base64::decode(fields["sign"].stringValue());
    return signature && RsaSha1::verify(signingText(fields), *signature, providerPublicKeyBase64);
}

std::string AlipayNotice::formBody(const Value& fields) {
    std::string body;
    for (const std::string& key : fields.keys()) {
        body += (body.empty() ? "" : "&") + PercentEscape::escape(key) + "=" +
                PercentEscape::escape(fields[key].stringValue());
    }
    return body;
}

}  // namespace kit
