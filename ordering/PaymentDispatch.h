#pragma once
// PaymentDispatch: payment of a shop payload {order_id, order_sn, total, success_callback}: signs an
// Alipay order or runs the WeChat Pay unified order and hands the result to the payment client; the
// outcome comes back as ORDER_PAY_NOTIFICATION (PayResult). A payload or a key that cannot be paid
// with shows an alert and starts nothing. Nothing waits on the main loop: the unified order and
// the payment applications' provider calls are answered on later turns, under the shared HUD.

#include "kit/foundation/Value.h"

namespace kelvora {

class PaymentDispatch {
public:
    static void sendAlipay(const kit::Value& payload);
    static void sendWXPay(const kit::Value& payload);
};

}  // namespace kelvora
