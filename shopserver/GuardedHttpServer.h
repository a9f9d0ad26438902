#pragma once
// The HTTP server, hardened against slow and greedy peers: one peer address holds at most
// maxPerPeer connections (others are closed unanswered), and each request must arrive whole,
// head and body, within requestSeconds of its first byte. A connection waits idle for its next
// request no longer than the keep-alive time-out, and not at all once the server is stopping.

#include <httplib.h>

#include "shopserver/PeerLimit.h"

namespace shop {

class DeadlineStream;

struct ConnectionLimits {
    int maxPerPeer = 64;
    int requestSeconds = 10;
};

class GuardedHttpServer : public httplib::Server {
public:
    explicit GuardedHttpServer(ConnectionLimits limits);

private:
    bool process_and_close_socket(socket_t sock) override;
    bool serveRequests(DeadlineStream& stream);
    bool awaitRequest(const DeadlineStream& stream) const;

    ConnectionLimits _limits;
    PeerLimit _peers;
};

}  // namespace shop
