/*
 * Splits an order string into ordered key–value pairs, drops quotes, and answers lookups against
 * those pairs.
 */
#include "kit/foundation/AlipayOrderString.h"

#include <algorithm>

namespace kit {

AlipayOrderString::Fields AlipayOrderString::parse(const std::string& orderString) {
    Fields fields;
    std::size_t at = 0;
    // Tracing a="x"&b=y: key a, value x ends at the closing quote and the next "&" gives b. Then
    // b=y runs to the end and the loop stops.
    while (at < orderString.size()) {
        std::size_t equals = orderString.find('=', at);
        // Without another "=", whatever remains is dropped, not kept as a key without a value.
        if (equals == std::string::npos) break;
        std::string key = orderString.substr(at, equals - at);
        std::size_t valueStart = equals + 1;
        std::size_t valueEnd;
        std::string value;
        if (valueStart < orderString.size() && orderString[valueStart] == '"') {
            // A quoted value may hold "&" and "=". An unclosed quote takes the rest of the string.
            valueEnd = orderString.find('"', valueStart + 1);
            if (valueEnd == std::string::npos) valueEnd = orderString.size();
            value = orderString.substr(valueStart + 1, valueEnd - valueStart - 1);
            valueEnd = std::min(valueEnd + 1, orderString.size());
        } else {
            valueEnd = std::min(orderString.find('&', valueStart), orderString.size());
            value = orderString.substr(valueStart, valueEnd - valueStart);
        }
        if (!key.empty()) fields.emplace_back(std::move(key), std::move(value));
        // Any text between a closing quote and the next "&" is skipped.
        at = orderString.find('&', valueEnd);
        at = at == std::string::npos ? orderString.size() : at + 1;
    }
    return fields;
}

std::string AlipayOrderString::field(const Fields& fields, const std::string& key) {
    for (const auto& [name, value] : fields) {
        // Only the first match counts, so later duplicates are never seen.
        if (name == key) return value;
    }
    return {};
}

bool AlipayOrderString::looksSigned(const Fields& fields) {
    for (const char* required : {"partner", "out_trade_no", "total_fee", "sign"}) {
        // field() gives "" for an absent field too, so an empty value counts as missing.
        if (field(fields, required).empty()) return false;
    }
    return field(fields, "sign_type") == "RSA";
}

}  // namespace kit
