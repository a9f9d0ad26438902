#include "shopserver/GuardedHttpServer.h"

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "shopserver/DeadlineStream.h"

namespace shop {

namespace {

// How often an idle connection looks whether the server is stopping.
constexpr std::chrono::milliseconds kIdleStep{50};

}  // namespace

GuardedHttpServer::GuardedHttpServer(ConnectionLimits limits) : _limits(limits), _peers(limits.maxPerPeer) {}

bool GuardedHttpServer::process_and_close_socket(socket_t sock) {
    DeadlineStream stream(sock, std::chrono::seconds(_limits.requestSeconds), std::chrono::seconds(write_timeout_sec_));
    bool answered = false;
    if (_peers.enter(stream.peerAddress())) {
        answered = serveRequests(stream);
        _peers.leave(stream.peerAddress());
    }
    shutdown(sock, SHUT_RDWR);
    close(sock);
    return answered;
}

bool GuardedHttpServer::serveRequests(DeadlineStream& stream) {
    bool answered = false;
    for (std::size_t left = keep_alive_max_count_; left > 0 && awaitRequest(stream); --left) {
        stream.startRequest(std::chrono::seconds(_limits.requestSeconds));
        bool closed = false;
        answered = process_request(stream, left == 1, closed, {});
        if (!answered || closed) break;
    }
    return answered;
}

bool GuardedHttpServer::awaitRequest(const DeadlineStream& stream) const {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(keep_alive_timeout_sec_);
    while (svr_sock_ != INVALID_SOCKET) {
        if (stream.awaitBytes(kIdleStep)) return true;
        if (std::chrono::steady_clock::now() >= until) return false;
    }
    return false;
}

}  // namespace shop
