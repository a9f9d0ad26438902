#pragma once
// ErrorCode: turns a reply whose status is not 200 into what the user sees: the server's message,
// and for an expired or ended login also a logout (402, 403 also present the login screen).

#include "kit/foundation/Value.h"

namespace kelvora {

class ErrorCode {
public:
    // The reply's status as an integer, from a number or a text; 0 for anything that is not an
    // object with a status.
    static int statusOf(const kit::Value& reply);
    // Whether a reply is the shop's own answer: an object whose status is a number (or its digits
    // as text). Anything else that arrived, a captive portal's own JSON among it, is not the
    // shop's and is never shown as its message.
    static bool isShopAnswer(const kit::Value& reply);
    void errorCodeAnalytical(const kit::Value& reply);
};

}  // namespace kelvora
