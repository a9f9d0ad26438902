#pragma once
// Order: the Alipay order. Its text lists the set fields in a fixed order as key="value", joined
// by "&" ("partner" has no "&" before it; a missing field drops with its own separator, so an
// order without partner begins with "&"). Values are written as they are: validText() tells
// whether a value may stand between the quotes at all.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kelvora {

class Order {
public:
    using Field = std::optional<std::string>;

    // The order text (the signed bytes).
    std::string description() const;
    // The set fields, in the order of the text, as (key, value).
    std::vector<std::pair<std::string, std::string>> fields() const;
    // A value without a double quote, a control character or NUL.
    static bool validText(const std::string& value);

    Field partner, seller, tradeNO, productName, productDescription, amount, notifyURL, service, paymentType,
        inputCharset, itBPay, showUrl, rsaDate, appID;
};

}  // namespace kelvora
