#pragma once
// What came back from one HTTP request. A transport failure (refused connection, lost answer,
// time-out, a status outside 200-299, a body over the size cap, a cancelled request) has a
// non-empty error text; the status, headers and body are kept whenever a response arrived at all.
// Callers that must know whether the server may have acted on a request (a payment) read the
// failure's kind, never its text: only ConnectionFailed says that nothing of it was sent.

#include <string>
#include <utility>
#include <vector>

#include "kit/foundation/Value.h"

namespace kit {

enum class HttpFailure {
    None,
    ConnectionFailed,  // never connected: refused, unreachable, name not resolved, TLS handshake or
                       // certificate; nothing of the request was sent
    AnswerLost,        // connected and sent (maybe in part), then no readable answer: the connection
                       // was closed or reset, or the answer cut short; the server may have acted on it
    TimedOut,
    HttpStatus,        // a response whose status lies outside 200-299
    TooLarge,          // the body passed the client's size cap
    Cancelled,
    Other,
};

struct HttpResponse {
    std::string url;  // the address finally answered (after redirects) or the one asked for
    long status = 0;  // 0 when no response arrived
    std::vector<std::pair<std::string, std::string>> headers;  // in arrival order
    Bytes body;
    HttpFailure failure = HttpFailure::None;
    std::string error;  // readable message, empty on success

    bool ok() const { return failure == HttpFailure::None; }
    // A response arrived, whatever its status (the network answered).
    bool received() const { return status != 0; }
    std::string text() const { return std::string(body.begin(), body.end()); }
    // The first header with this name, compared without case; empty when missing.
    std::string header(std::string_view name) const;
};

}  // namespace kit
