#include "shopserver/GuardedHttpServer.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

namespace shop {

namespace {

// How often an idle connection looks whether the server is stopping.
constexpr std::chrono::milliseconds kIdleStep{50};

}  // namespace

GuardedHttpServer::GuardedHttpServer(ConnectionLimits limits)
    : _limits(limits), _connections(limits.maxPerPeer, limits.maxTotal) {
    _requestLimits.head = std::chrono::seconds(limits.headSeconds);
    _requestLimits.whole = std::chrono::seconds(limits.requestSeconds);
}

bool GuardedHttpServer::process_and_close_socket(socket_t sock) {
    DeadlineStream stream(sock, std::chrono::seconds(read_timeout_sec_), std::chrono::seconds(write_timeout_sec_));
    bool answered = false;
    if (std::optional<ConnectionTable::Id> id = _connections.admit(stream.peerAddress(), sock)) {
        stream.watchedBy(_connections, *id);
        answered = serveRequests(stream, *id);
        _connections.leave(*id);
    }
    shutdown(sock, SHUT_RDWR);
    close(sock);
    return answered;
}

bool GuardedHttpServer::serveRequests(DeadlineStream& stream, ConnectionTable::Id id) {
    auto lifeEnd = std::chrono::steady_clock::now() + std::chrono::seconds(_limits.connectionSeconds);
    bool answered = false;
    for (std::size_t left = keep_alive_max_count_; left > 0 && awaitRequest(stream, lifeEnd); --left) {
        stream.startRequest(_requestLimits);
        bool closed = false;
        answered = process_request(stream, left == 1, closed, {});
        if (!answered || closed || stream.broken()) break;
        _connections.answered(id);
    }
    return answered;
}

bool GuardedHttpServer::awaitRequest(DeadlineStream& stream, std::chrono::steady_clock::time_point lifeEnd) const {
    auto until = std::min(lifeEnd, std::chrono::steady_clock::now() + std::chrono::seconds(keep_alive_timeout_sec_));
    while (svr_sock_ != INVALID_SOCKET && !stream.broken()) {
        if (stream.awaitBytes(kIdleStep)) return true;
        if (std::chrono::steady_clock::now() >= until) return false;
    }
    return false;
}

}  // namespace shop
