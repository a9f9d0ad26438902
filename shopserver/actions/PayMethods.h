#pragma once
// The payment methods the checkout, the order list and the order detail offer (`paylist`).

#include <string>

#include "kit/foundation/Value.h"

namespace shop {

class PayMethods {
public:
    static kit::Value list();
    static bool isPayment(const std::string& paymentId);
    // The name of the method, "" when there is none of that id.
    static std::string nameOf(const std::string& paymentId);
};

}  // namespace shop
