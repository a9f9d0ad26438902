/*
 * Builds, signs, checks and carries Alipay payment notifications as a field dictionary. sign and
 * holds both rebuild the same signing text from the fields, and both refuse ambiguous fields
 * first. formBody and parseForm move the fields to and from a URL-encoded form body.
 */
#include "kit/foundation/AlipayNotice.h"

#include <algorithm>
#include <optional>

#include "kit/foundation/Base64.h"
#include "kit/foundation/PercentEscape.h"
#include "kit/foundation/RsaSha1.h"

namespace kit {

// Fields are joined in the order keys() yields them. For example, {a: "1", b: "", sign: "x"} gives
// "a=1".
std::string AlipayNotice::signingText(const Value& fields) {
    std::string text;
    for (const std::string& key : fields.keys()) {
        std::string value = fields[key].stringValue();
        if (key == "sign" || key == "sign_type" || value.empty()) continue;
        text += (text.empty() ? "" : "&") + key + "=" + value;
    }
    return text;
}

// The signing text joins the values unescaped, so a value holding "&" or "=" could be cut again
// into other fields under the same signature. Alipay's own fields never hold them.
bool AlipayNotice::isUnambiguous(const Value& fields) {
    for (const std::string& key : fields.keys()) {
        if (key.find_first_of("&=") != std::string::npos) return false;
        // The signature's own value is exempt because base64 can end in "=" padding.
        if (key != "sign" && fields[key].stringValue().find_first_of("&=") != std::string::npos) return false;
    }
    return true;
}

Value AlipayNotice::sign(Value fields, const std::string& providerPrivateKeyBase64) {
    if (!isUnambiguous(fields)) return {};
    // The text leaves out any sign and sign_type already present, so an old signature is simply
    // replaced by the one set below.
    std::optional<Bytes> signature = RsaSha1::sign(signingText(fields), providerPrivateKeyBase64);
    if (!signature) return {};
    fields.set("sign", Base64::encode(*signature));
    fields.set("sign_type", "RSA");
    return fields;
}

bool AlipayNotice::holds(const Value& fields, const std::string& providerPublicKeyBase64) {
    // Any sign_type other than "RSA", including a missing one, fails before any decoding.
    if (fields["sign_type"].stringValue() != "RSA" || !isUnambiguous(fields)) return false;
    std::optional<Bytes> signature = Base64::decode(fields["sign"].stringValue());
    return signature && RsaSha1::verify(signingText(fields), *signature, providerPublicKeyBase64);
}

std::string AlipayNotice::formBody(const Value& fields) {
    std::string body;
    for (const std::string& key : fields.keys()) {
        // Both key and value are percent-escaped, so "&" or "=" inside them cannot split the body.
        body += (body.empty() ? "" : "&") + PercentEscape::escape(key) + "=" +
                PercentEscape::escape(fields[key].stringValue());
    }
    return body;
}

Value AlipayNotice::parseForm(const std::string& body) {
    Value fields = Value::dictionary();
    std::size_t at = 0;
    // Using "<=" lets a body that is empty or ends in "&" read one final empty pair, which has no
    // "=" and is skipped.
    while (at <= body.size()) {
        std::size_t end = std::min(body.find('&', at), body.size());
        std::string pair = body.substr(at, end - at);
        // "+" becomes a space before unescaping, so an escaped "%2B" still comes out as "+". For
        // example, "a=1+2&b" gives a: "1 2", and b is left out.
        std::replace(pair.begin(), pair.end(), '+', ' ');
        std::size_t equals = pair.find('=');
        if (equals != std::string::npos) {
            fields.set(PercentEscape::unescape(pair.substr(0, equals)), PercentEscape::unescape(pair.substr(equals + 1)));
        }
        // On the last pair end equals the size, so this moves past the end and stops the loop.
        at = end + 1;
    }
    return fields;
}

}  // namespace kit
