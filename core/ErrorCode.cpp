#include "core/ErrorCode.h"

#include "core/Utility.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/UserDefaults.h"

namespace kelvora {

int ErrorCode::statusOf(const kit::Value& reply) {
    if (!reply.isDictionary()) return 0;
    return reply["status"].intValue();
}

void ErrorCode::errorCodeAnalytical(const kit::Value& reply) {
    int status = statusOf(reply);
    std::string message = reply["errmsg"].stringValue();
    auto& defaults = kit::UserDefaults::standard();
    if (status == 402 || status == 403) {
        defaults.setObject("LoginFlag", "NO");
        defaults.synchronize();
        Utility::showLogin();
        Utility::topAlertView(message);
    } else if (status == 404) {
        defaults.setObject("LoginFlag", "NO");
        defaults.synchronize();
        Utility::untitledAlertView(message);
    } else if (!message.empty()) {
        Utility::topAlertView(message);
    } else {
        // An alert with nothing to read only stops the shopper.
        kit::Log::write("refused without a message, status " + std::to_string(status));
    }
}

}  // namespace kelvora
