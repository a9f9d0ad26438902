/*
 * Decides what the user sees for a refused reply. statusOf and isShopAnswer read its "status".
 * errorCodeAnalytical logs the user out on 402, 403 or 404, opens the login screen on 402 or 403,
 * and then shows the "errmsg" text.
 */
#include "core/ErrorCode.h"

#include <algorithm>

#include "core/Utility.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/UserDefaults.h"

namespace kelvora {

int ErrorCode::statusOf(const kit::Value& reply) {
    if (!reply.isDictionary()) return 0;
    return reply["status"].intValue();
}

bool ErrorCode::isShopAnswer(const kit::Value& reply) {
    if (!reply.isDictionary()) return false;
    const kit::Value& status = reply["status"];
    // A numeric status counts whatever its value. A text status counts only when every character
    // is a digit, so "" and "-1" do not.
    if (status.isInteger() || status.isDouble()) return true;
    if (!status.isText()) return false;
    const std::string& digits = status.text();
    return !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void ErrorCode::errorCodeAnalytical(const kit::Value& reply) {
    int status = statusOf(reply);
    std::string message = reply["errmsg"].stringValue();
    auto& defaults = kit::UserDefaults::standard();
    bool endsLogin = status == 402 || status == 403 || status == 404;
    // The flag is written and synchronized before any login screen or alert appears.
    if (endsLogin) {
        defaults.setObject("LoginFlag", "NO");
        defaults.synchronize();
    }
    if (status == 402 || status == 403) Utility::showLogin();
    if (message.empty()) {
        // An alert with nothing to read only stops the shopper.
        kit::Log::write("refused without a message, status " + std::to_string(status));
    } else if (status == 404) {
        // A 404 ends the login without opening the login screen, and its message shows in an
        // untitled alert.
        Utility::untitledAlertView(message);
    } else {
        Utility::topAlertView(message);
    }
}

}  // namespace kelvora
