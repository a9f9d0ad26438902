/*
 * Builds replies either as a JSON envelope, encoded only when body() is asked for, or as a raw
 * body with its own content type; an envelope, when present, decides both content type and body.
 */
#include "shopserver/Reply.h"

#include "kit/foundation/Json.h"

namespace shop {

// Success is just the failure form with status 200 and an empty message.
Reply Reply::success() { return failure(200, ""); }

Reply Reply::failure(int status, std::string message) {
    Reply reply;
    reply._envelope = kit::Value::dictionary({{"status", status}, {"errmsg", std::move(message)}});
    return reply;
}

Reply Reply::httpError(int httpStatus, std::string message) {
    Reply reply = failure(httpStatus, std::move(message));
    reply._httpStatus = httpStatus;
    return reply;
}

Reply Reply::raw(int httpStatus, std::string contentType, std::string body) {
    Reply reply;
    reply._httpStatus = httpStatus;
    reply._contentType = std::move(contentType);
    reply._body = std::move(body);
    return reply;
}

Reply& Reply::set(std::string_view key, kit::Value value) {
    _envelope.set(key, std::move(value));
    return *this;
}

std::string Reply::contentType() const {
    // A raw reply leaves _envelope nil, which tests false here.
    return _envelope ? "application/json; charset=utf-8" : _contentType;
}

std::string Reply::body() const { return _envelope ? kit::Json::encode(_envelope) : _body; }

}  // namespace shop
