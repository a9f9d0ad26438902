#include "shopserver/ConnectionTable.h"

#include <sys/socket.h>

namespace shop {

std::optional<ConnectionTable::Id> ConnectionTable::admit(const std::string& peer, int socket) {
    std::lock_guard lock(_mutex);
    if (heldBy(peer) >= _maxPerPeer && !makeRoom(&peer)) return std::nullopt;
    if (static_cast<int>(_held.size()) >= _maxTotal && !makeRoom(nullptr)) return std::nullopt;
    Id id = _next++;
    _held[id] = Held{peer, socket, false, Clock::now()};
    ++_perPeer[peer];
    return id;
}

bool ConnectionTable::setWaiting(Id id, bool waiting) {
    std::lock_guard lock(_mutex);
    auto found = _held.find(id);
    if (found == _held.end()) return false;
    found->second.waiting = waiting;
    return true;
}

void ConnectionTable::answered(Id id) {
    std::lock_guard lock(_mutex);
    if (auto found = _held.find(id); found != _held.end()) found->second.since = Clock::now();
}

void ConnectionTable::leave(Id id) {
    std::lock_guard lock(_mutex);
    auto found = _held.find(id);
    if (found == _held.end()) return;  // closed to make room: no longer counted
    if (--_perPeer[found->second.peer] <= 0) _perPeer.erase(found->second.peer);
    _held.erase(found);
}

// The socket is shut down under the lock, while its thread waits in a poll that this wakes; the
// thread closes it only after leave(), so the descriptor cannot have been reused.
bool ConnectionTable::makeRoom(const std::string* peer) {
    auto oldest = _held.end();
    for (auto it = _held.begin(); it != _held.end(); ++it) {
        if (!it->second.waiting || (peer && it->second.peer != *peer)) continue;
        if (oldest == _held.end() || it->second.since < oldest->second.since) oldest = it;
    }
    if (oldest == _held.end()) return false;
    ::shutdown(oldest->second.socket, SHUT_RDWR);
    if (--_perPeer[oldest->second.peer] <= 0) _perPeer.erase(oldest->second.peer);
    _held.erase(oldest);
    return true;
}

int ConnectionTable::heldBy(const std::string& peer) const {
    auto found = _perPeer.find(peer);
    return found == _perPeer.end() ? 0 : found->second;
}

}  // namespace shop
