#pragma once
// kit::AlipayOrderString: the fields of a signed Alipay order string (key="value"&key="value"...,
// as the merchant's application writes it), in their order, quotes removed. The Alipay client and
// Alipay's stand-in both read an order this way.

#include <string>
#include <utility>
#include <vector>

namespace kit {

class AlipayOrderString {
public:
    using Fields = std::vector<std::pair<std::string, std::string>>;

    static Fields parse(const std::string& orderString);
    // The value of the first field of that key; "" when there is none.
    static std::string field(const Fields& fields, const std::string& key);
    // Has the fields a signed order needs: partner, out_trade_no, total_fee, sign and sign_type "RSA".
    static bool looksSigned(const Fields& fields);
};

}  // namespace kit
