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
    auto chosen = _held.end();
    for (auto it = _held.begin(); it != _held.end(); ++it) {
        if (!it->second.waiting || (peer && it->second.peer != *peer)) continue;
        if (chosen == _held.end() || closesBefore(it->second, chosen->second)) chosen = it;
    }
    if (chosen == _held.end()) return false;
    ::shutdown(chosen->second.socket, SHUT_RDWR);
    if (--_perPeer[chosen->second.peer] <= 0) _perPeer.erase(chosen->second.peer);
    _held.erase(chosen);
    return true;
}

// The address that holds the most connections pays for the room first, so that many sockets from
// a few addresses cannot push out a shopper's one request; within an address, the longest waiting.
bool ConnectionTable::closesBefore(const Held& one, const Held& other) const {
    int oneHolds = heldBy(one.peer);
    int otherHolds = heldBy(other.peer);
    if (oneHolds != otherHolds) return oneHolds > otherHolds;
    return one.since < other.since;
}

int ConnectionTable::heldBy(const std::string& peer) const {
    auto found = _perPeer.find(peer);
    return found == _perPeer.end() ? 0 : found->second;
}

}  // namespace shop
