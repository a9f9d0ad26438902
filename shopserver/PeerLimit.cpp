/*
 * Counts each peer address's open connections under one mutex; enter refuses at the ceiling, and
 * leave forgets an address once its count drops to zero.
 */
#include "shopserver/PeerLimit.h"

namespace shop {

bool PeerLimit::enter(const std::string& address) {
    std::lock_guard lock(_mutex);
    int& held = _held[address];
    if (held >= _maxPerPeer) return false;
    ++held;
    return true;
}

void PeerLimit::leave(const std::string& address) {
    std::lock_guard lock(_mutex);
    auto found = _held.find(address);
    if (found != _held.end() && --found->second <= 0) _held.erase(found);
}

}  // namespace shop
