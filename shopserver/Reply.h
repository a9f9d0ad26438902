#pragma once
// What a handler answers. Actions answer the JSON envelope {"status":200,"errmsg":"", payload...}
// with the payload under its key (list, msg, token, update, count); other routes may answer any
// body (XML for a payment endpoint, for example).

#include <string>

#include "kit/foundation/Value.h"

namespace shop {

class Reply {
public:
    // {"status":200,"errmsg":""}; add the payload with set() or list().
    static Reply success();
    // An envelope whose status is not 200 (402 "请先登录", for example), sent with HTTP 200 as the
    // shop server does: the client reads the status from the envelope.
    static Reply failure(int status, std::string message);
    // A failure of the HTTP exchange itself (unknown action, bad request, server fault): the
    // HTTP status is not 200 and the body is the envelope with the same status.
    static Reply httpError(int httpStatus, std::string message);
    // Any other body, for routes that do not speak the envelope.
    static Reply raw(int httpStatus, std::string contentType, std::string body);

    Reply& set(std::string_view key, kit::Value value);
    Reply& list(kit::Value value) { return set("list", std::move(value)); }

    int httpStatus() const { return _httpStatus; }
    const kit::Value& envelope() const { return _envelope; }  // nil for a raw reply
    std::string contentType() const;
    std::string body() const;

private:
    int _httpStatus = 200;
    kit::Value _envelope;
    std::string _contentType;
    std::string _body;
};

}  // namespace shop
