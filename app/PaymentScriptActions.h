#pragma once
// PaymentScriptActions: the actions scripts run to pay headless while no checkout leads there:
// "pay-alipay" and "pay-wechat" start a payment of a small order on the current stack, through
// the same dispatch a checkout uses, and, like a checkout, open the result page when the payment
// comes back paid (else "支付失败").

#include <functional>
#include <map>
#include <string>

namespace kit {
class Window;
}

namespace kelvora {

class PaymentScriptActions {
public:
    using Action = std::function<bool(std::string& reason)>;
    static std::map<std::string, Action> actions(kit::Window& window);
};

}  // namespace kelvora
