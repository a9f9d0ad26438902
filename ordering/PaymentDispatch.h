#pragma once
// PaymentDispatch: payment of a shop payload {order_id, order_sn, total, success_callback}: signs an
// Alipay order or runs the WeChat Pay unified order and hands the result to the payment client; the
// outcome comes back as ORDER_PAY_NOTIFICATION (PayResult). A payment that cannot start (a payload
// or a key that cannot be paid with, a unified order refused or unanswered) shows an alert, then
// calls `cannotStart`, so that a caller whose order was just made can lead to it. A unified order
// WeChat Pay refuses because it holds the order paid already is no failure: the outcome is told
// as being confirmed. Nothing waits on the main loop: the unified order and the payment
// applications' provider calls are answered on later turns, under the shared HUD.

#include <functional>

#include "kit/foundation/Value.h"

namespace kelvora {

class PaymentDispatch {
public:
    using CannotStart = std::function<void()>;

    static void sendAlipay(const kit::Value& payload, const CannotStart& cannotStart);
    static void sendWXPay(const kit::Value& payload, const CannotStart& cannotStart);
    static void sendAlipay(const kit::Value& payload) { sendAlipay(payload, {}); }
    static void sendWXPay(const kit::Value& payload) { sendWXPay(payload, {}); }
};

}  // namespace kelvora
