#pragma once
// The Alipay client: pays a signed order string in the Alipay application, which returns to the
// application through its URL scheme; the result reaches the callback given with the payment.
// A result URL handed over when no payment waits goes to the standby callback instead.
// Results are dictionaries {resultStatus, memo, result}; resultStatus is a text:
// "9000" paid, "8000" being processed (the payment may have been made: the merchant's order
// tells), "4000" failed, "5000" repeated request, "6001" cancelled by the payer, "6002" network
// error. The memo says why in words the payer may read (a refund: that the money went back).

#include <functional>
#include <string>

#include "kit/foundation/Value.h"

namespace kit {

class AlipayService {
public:
    using Callback = std::function<void(const Value& result)>;

    virtual ~AlipayService() = default;

    virtual void payOrder(const std::string& orderString, const std::string& fromScheme, Callback callback) = 0;
    // True when the URL is an Alipay result URL ("<scheme>://safepay/?...").
    virtual bool processOrderWithPaymentResult(const std::string& url, Callback standbyCallback) = 0;
};

}  // namespace kit
