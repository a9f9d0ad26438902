#pragma once
// The HTTP server, hardened against slow and greedy peers. Connections are held in a table with a
// ceiling per peer address and in all; at a ceiling, a connection that only waits for its peer is
// closed to make room for the new one (see ConnectionTable). Each request's head must arrive
// within a few seconds of its first byte and within bounds of bytes and lines, the whole request
// within requestSeconds; a connection waits idle for its next request no longer than the
// keep-alive time-out (not at all once the server is stopping), and takes no new request once it
// has lived connectionSeconds. A request that breaks a bound ends its connection.

#include <httplib.h>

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
    explicit GuardedHttpServer(ConnectionLimits limits);

    // Workers the server needs: one for every connection it may hold, and some to take new
    // connections in while old ones are being closed to make room.
    int workersNeeded() const { return _limits.maxTotal + _limits.maxTotal / 4 + 1; }

private:
    bool process_and_close_socket(socket_t sock) override;
    bool serveRequests(DeadlineStream& stream, ConnectionTable::Id id);
    bool awaitRequest(DeadlineStream& stream, std::chrono::steady_clock::time_point lifeEnd) const;

    ConnectionLimits _limits;
    RequestLimits _requestLimits;
    ConnectionTable _connections;
};

}  // namespace shop
