/*
 * Checks an order string's signature against the text that comes before its last sign field.
 */
#include "kit/foundation/AlipaySignature.h"

#include <optional>

#include "kit/foundation/Base64.h"
#include "kit/foundation/PercentEscape.h"
#include "kit/foundation/RsaSha1.h"

namespace kit {

namespace {

constexpr std::string_view kSignField = "&sign=\"";

}  // namespace

bool AlipaySignature::holds(const std::string& orderString, const std::string& publicKeyBase64) {
    // Searching from the end picks the last sign field, so any earlier one stays inside the signed
    // text.
    std::size_t field = orderString.rfind(kSignField);
    if (field == std::string::npos) return false;
    std::size_t valueStart = field + kSignField.size();
    std::size_t valueEnd = orderString.find('"', valueStart);
    if (valueEnd == std::string::npos) return false;
    std::optional<Bytes> signature =
        Base64::decode(PercentEscape::unescape(orderString.substr(valueStart, valueEnd - valueStart)));
    // The signed text is exactly the prefix before "&sign=". Anything after the closing quote,
    // such as sign_type, has no part in the check.
    return signature && RsaSha1::verify(orderString.substr(0, field), *signature, publicKeyBase64);
}

}  // namespace kit
