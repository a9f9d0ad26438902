#pragma once
// The HTTP server, hardened against slow and greedy peers. Connections are held in a table with a
// ceiling per peer address and in all; at a ceiling, a connection that only waits for its peer is
// closed to make room for the new one (see ConnectionTable). Each request's head must arrive
// within a few seconds of its first byte and within bounds of bytes and lines, the whole request
// within requestSeconds; a connection waits idle for its next request no longer than the
// keep-alive time-out (not at all once the server is stopping), and takes no new request once it
// has lived connectionSeconds. A request that breaks a bound ends its connection. Request bodies
// are bounded by route, per peer address and in all while in flight (see BodyBudget); an upload's
// sender is checked from its head first. A refused request is answered from its head (413, 503,
// the shop's "请先登录", or the social login's refusal of its platform token), its body is read and
// dropped, and its connection ends. A chunked body is bounded by its payload, not its framing.

#include <httplib.h>

#include <functional>

#include "shopserver/BodyBudget.h"
#include "shopserver/ConnectionTable.h"
#include "shopserver/DeadlineStream.h"

namespace shop {

struct ConnectionLimits {
    int maxPerPeer = 64;
    int maxTotal = 128;
    int headSeconds = 5;
    int requestSeconds = 10;
    int connectionSeconds = 60;
};

class GuardedHttpServer : public httplib::Server {
public:
    // Tells who sends an upload from its head; called on the connection's thread.
    using UploaderCheck = std::function<Uploader(const httplib::Request& head)>;

    GuardedHttpServer(ConnectionLimits limits, BodyLimits bodies, UploaderCheck uploaderOf);

    // Body bytes of the requests being read and handled now.
    std::size_t bodyBytesInFlight() const { return _bodies.inFlight(); }

    // Workers the server needs: one for every connection it may hold, and some to take new
    // connections in while old ones are being closed to make room.
    int workersNeeded() const { return _limits.maxTotal + _limits.maxTotal / 4 + 1; }

private:
    bool process_and_close_socket(socket_t sock) override;
    bool serveRequests(DeadlineStream& stream, ConnectionTable::Id id);
    bool awaitRequest(DeadlineStream& stream, std::chrono::steady_clock::time_point lifeEnd) const;
    BodyBudget::Admission admitBody(DeadlineStream& stream, httplib::Request& head);

    ConnectionLimits _limits;
    RequestLimits _requestLimits;
    ConnectionTable _connections;
    BodyBudget _bodies;
    UploaderCheck _uploaderOf;
};

}  // namespace shop
