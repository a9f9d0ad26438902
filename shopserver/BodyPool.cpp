#include "shopserver/BodyPool.h"

#include <algorithm>

namespace shop {

bool BodyPool::take(const std::string& peer, std::size_t bytes) {
    std::lock_guard lock(_mutex);
    auto held = _byPeer.find(peer);
    std::size_t peerHeld = held == _byPeer.end() ? 0 : held->second;
    bool room = bytes <= _totalBytes - std::min(_inFlight, _totalBytes) &&
                bytes <= _peerBytes - std::min(peerHeld, _peerBytes);
    if (!room) return false;
    _inFlight += bytes;
    _byPeer[peer] += bytes;
    return true;
}

void BodyPool::giveBack(const std::string& peer, std::size_t bytes) {
    std::lock_guard lock(_mutex);
    _inFlight -= bytes;
    if ((_byPeer[peer] -= bytes) == 0) _byPeer.erase(peer);
}

std::size_t BodyPool::inFlight() const {
    std::lock_guard lock(_mutex);
    return _inFlight;
}

}  // namespace shop
